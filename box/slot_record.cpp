/*
 * Writes and reads the shared sections of a slot record as bare values in a fixed order. No tags
 * or lengths are stored, so each reader must mirror its writer, and the bytes of each section must
 * match FieldSize, on which the table's offsets rest.
 */
#include "box/slot_record.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace box {

void WriteDriver(platform::RecordWriter& w, const core::DriverData& d) {
  std::array<uint8_t, core::kDriverIdBytes> id{};
  std::memcpy(id.data(), d.ID.data(), id.size());
  w.Bytes(id);
  for (double v : {d.RE, d.fS, d.VAS, d.QES, d.QMS, d.SD, d.PE, d.xmax}) w.Real(v);
}

void ReadDriver(platform::RecordReader& r, core::DriverData& d) {
  // The ID takes 15 bytes of the record; the copy is bounded by both lengths.
  const std::string id = r.RawText(core::kDriverIdBytes);
  std::copy_n(id.begin(), std::min(id.size(), d.ID.size()), d.ID.begin());
  for (double* v : {&d.RE, &d.fS, &d.VAS, &d.QES, &d.QMS, &d.SD, &d.PE, &d.xmax}) *v = r.Real();
}

void WriteEq(platform::RecordWriter& w, const core::EqualizerData& eq) {
  w.Word(eq.EqOrder);
  for (double v : {eq.Cr1, eq.Cr2, eq.Dmp}) w.Real(v);
}

void ReadEq(platform::RecordReader& r, core::EqualizerData& eq) {
  eq.EqOrder = r.Word();
  for (double* v : {&eq.Cr1, &eq.Cr2, &eq.Dmp}) *v = r.Real();
}

// Reader and writer need the same withRs: a mismatch shifts each later field by 8 bytes.
void WritePassiveEq(platform::RecordWriter& w, const core::PassiveEqData& p, bool withRs) {
  w.Byte(p.PassiveType);
  w.Real(p.L);
  w.Real(p.C);
  if (withRs) w.Real(p.Rs);
}

void ReadPassiveEq(platform::RecordReader& r, core::PassiveEqData& p, bool withRs) {
  p.PassiveType = r.Byte();
  p.L = r.Real();
  p.C = r.Real();
  if (withRs) p.Rs = r.Real();
}

}  // namespace box
