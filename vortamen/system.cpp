#include "vortamen/system.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/records.h"

namespace vortamen {

SystemSlot DefaultSystem() {
  SystemSlot s;
  s.driver = core::VortamenDefaultDriver();
  s.BoxType = static_cast<uint8_t>(BoxKind::PassiveRadiator);
  s.QAS = 28.0;
  s.QLS = 14.0;
  s.QPS = 28.0;
  s.VB = 20.01;
  s.fB = 40.0;
  s.fP = 25.74;
  s.VP = 28.3;
  s.PRArea = 220.0;
  s.VentDiameter = 7.62;
  s.eq = core::kVortamenDefaultEq;
  return s;
}

BoxKind KindOf(const SystemSlot& slot) {
  return slot.BoxType >= static_cast<uint8_t>(BoxKind::Closed) ? BoxKind::Closed
                                                               : static_cast<BoxKind>(slot.BoxType);
}

unsigned EqOrderOf(const SystemSlot& slot) {
  return std::min<unsigned>(slot.eq.EqOrder, core::kMaxEqOrder);
}

std::array<uint8_t, kSlotSize> EncodeSlot(const SystemSlot& slot) {
  platform::RecordWriter w;
  const core::DriverData& d = slot.driver;
  std::array<uint8_t, core::kDriverIdBytes> id{};
  std::memcpy(id.data(), d.ID.data(), id.size());
  w.Bytes(id);
  for (double v : {d.RE, d.fS, d.VAS, d.QES, d.QMS, d.SD, d.PE, d.xmax}) w.Real(v);
  w.Byte(slot.BoxType);
  for (double v : {slot.QAS, slot.QLS, slot.QPS, slot.VB, slot.fB, slot.fP, slot.VP, slot.PRArea,
                   slot.VentDiameter})
    w.Real(v);
  w.Word(slot.eq.EqOrder);
  for (double v : {slot.eq.Cr1, slot.eq.Cr2, slot.eq.Dmp}) w.Real(v);

  std::array<uint8_t, kSlotSize> out{};
  const std::vector<uint8_t>& data = w.Data();
  std::copy_n(data.begin(), std::min(data.size(), out.size()), out.begin());
  return out;
}

SystemSlot DecodeSlot(std::span<const uint8_t> bytes) {
  if (bytes.size() < kSlotSize) return DefaultSystem();
  platform::RecordReader r(bytes.first(kSlotSize));
  SystemSlot s;
  core::DriverData& d = s.driver;
  const std::string id = r.RawText(core::kDriverIdBytes);
  std::copy_n(id.begin(), std::min(id.size(), d.ID.size()), d.ID.begin());
  for (double* v : {&d.RE, &d.fS, &d.VAS, &d.QES, &d.QMS, &d.SD, &d.PE, &d.xmax}) *v = r.Real();
  s.BoxType = r.Byte();
  for (double* v : {&s.QAS, &s.QLS, &s.QPS, &s.VB, &s.fB, &s.fP, &s.VP, &s.PRArea, &s.VentDiameter})
    *v = r.Real();
  s.eq.EqOrder = r.Word();
  for (double* v : {&s.eq.Cr1, &s.eq.Cr2, &s.eq.Dmp}) *v = r.Real();
  return s;
}

}  // namespace vortamen
