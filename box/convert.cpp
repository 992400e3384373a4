// `PROGRAM convert IN --output=OUT`: a session file of the program to a
// design (box/design.h), a design to a session file, the direction from
// what IN holds. A design is JSON text; a session file is the program's four
// records, which are not JSON.

#include <array>
#include <cerrno>
#include <cstring>
#include <span>

#include "batch/output.h"
#include "box/design_text.h"
#include "box/export.h"
#include "box/systems_input.h"
#include "platform/file_read.h"

namespace box {

namespace {

// clang-format off
constexpr std::array<batch::ArgSpec, 2> kConvertOptions{{
    {"output", batch::ArgKind::Text, 0, 0, "", "file to write (required; - for standard output)"},
    kSetOption,
}};
// clang-format on

constexpr std::string_view kSummary =
    "Converts IN, a session file of the program or a design (JSON), to the other:\n"
    "a session file to a design, every value by the names and units of the JSON\n"
    "export's inputs, and a design (a JSON export too) to a session file the\n"
    "program opens. --set changes a value on the way, as its window would.";

// The systems of IN, from what it holds.
SessionInput SystemsIn(const BoxProgramDef& def, const std::string& path, bool& design) {
  SessionInput input;
  const std::optional<platform::FileRead> opened = ReadDesignFileBytes(path, input);
  if (!opened) return input;
  const platform::FileRead& file = *opened;
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.bytes.data()),
                                       file.bytes.size());
  const bool sessionSize = bytes.size() == 4 * def.recordSize;
  // A session file's size that is JSON text is a design; any other size is
  // one when it begins as JSON does.
  design = sessionSize ? IsJson(file.bytes) : LooksLikeJson(file.bytes);
  if (design) {
    input.source = "the design being read (" + path + ")";
    const DesignRecords read = def.design.read(file.bytes, path);
    input.failure = read.failure;
    input.status = 2;
    input.records = read.records;
  } else {
    input = SessionOfBytes(bytes, path, def.program, def.recordSize);
  }
  if (input.failure.empty())
    input.file = FileIdentity{static_cast<unsigned long>(file.device),
                              static_cast<unsigned long>(file.inode)};
  return input;
}

}  // namespace

std::span<const batch::ArgSpec> ConvertOptions() {
  return kConvertOptions;
}

int RunConvert(const BoxProgramDef& def, std::span<const std::string_view> argv, std::ostream& out,
               std::ostream& err) {
  const std::string prefix = std::string(def.program) + " convert: ";
  const batch::ParseResult parsed = batch::ParseArgs(argv, kConvertOptions, 1);
  if (parsed.help) {
    out << batch::HelpText(
        std::string(def.program) + " convert " + std::string(kSubcommands[4].usage), kSummary,
        kConvertOptions);
    return 0;
  }
  auto fail = [&](int status, const std::string& line) {
    return batch::Fail(err, prefix, line, status);
  };
  if (!parsed.args) return fail(2, parsed.error + " (try --help)");
  const batch::Args& args = *parsed.args;
  if (args.Words().empty())
    return fail(2, "IN is needed: the session file or design to convert (try --help)");
  if (!args.Has("output"))
    return fail(2, "--output is needed: the file to write (- for standard output)");

  const std::string in = args.Words()[0];
  bool design = false;
  SessionInput systems = SystemsIn(def, in, design);
  if (!systems.failure.empty()) return fail(systems.status, systems.failure);
  if (const std::string set = ApplySetsOf(def, args, systems.records); !set.empty())
    return fail(2, set);
  const std::string output = args.Text("output");
  if (IsTheSessionFile(output, systems))
    return fail(2, "--output is " + systems.source + ": give another file");

  std::string content;
  if (design) {
    for (const std::vector<uint8_t>& r : systems.records) content.append(r.begin(), r.end());
  } else {
    content = def.design.write(systems.records);
  }
  const std::string failure = batch::WriteResult(output, content, out);
  return failure.empty() ? 0 : fail(1, failure);
}

}  // namespace box
