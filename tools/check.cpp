#include "tools/check.h"

#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <utility>

#include "files/file_access.h"
#include "files/molecule_format.h"
#include "files/visible_text.h"

#ifndef TARVIK_VERSION
#define TARVIK_VERSION "unknown"
#endif

const char kCheckUsageText[] =
    "Usage: tarvik-check [--expect SMILES] [--format json|table] FILE.bnd...\n"
    "       tarvik-check --help | --version\n"
    "\n"
    "Prints the molecule of every Tarvik molecule file: formula, SMILES, InChI,\n"
    "InChIKey, charge, whether it is completed, and per atom the element, lone\n"
    "pairs, formal charge and shape. One JSON object per file and line, or a\n"
    "table with --format table.\n"
    "\n"
    "  --expect SMILES   say per file whether it is this molecule (same canonical\n"
    "                    SMILES, same formal charges; without / and \\ either\n"
    "                    cis or trans passes)\n"
    "  --format FORMAT   json (the default) or table\n"
    "  --help            print this text\n"
    "  --version         print the version\n"
    "\n"
    "Exit status: 0 when every file was read (and, with --expect, passed),\n"
    "1 when some file could not be read, was refused or failed, or the output\n"
    "could not be written, 2 for a wrong command line.\n";

namespace {

const char kNotFound[] = "File cannot be found!";
const char kIncorrect[] = "Incorrect File Format!";

TCheckArgs Usage(std::string error) {
  TCheckArgs a;
  a.Action = TCheckArgs::TAction::Usage;
  a.Error = std::move(error);
  return a;
}

// JSON text of any bytes: a byte that is not part of well-formed UTF-8
// becomes U+FFFD, so a strange file name still gives a valid line; control
// characters are escaped.
std::string Quote(const std::string& s) {
  std::string out = "\"";
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else if (const size_t len = Utf8CharLength(p + i, n - i); len > 0) {
      // A C1 control as its escape too: it acts on a terminal.
      if (len == 2 && c == 0xc2 && p[i + 1] < 0xa0) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", p[i + 1]);
        out += buf;
      } else {
        out.append(s, i, len);
      }
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out + "\"";
}

std::string OrNull(const std::string& s) { return s.empty() ? "null" : Quote(s); }

// Element and formal charge of every atom, in a fixed order.
std::vector<std::pair<std::string, int32_t>> Charges(const TChemMolecule& m) {
  std::vector<std::pair<std::string, int32_t>> c;
  for (const TChemAtom& a : m.Atoms()) c.push_back({a.Symbol, a.FormalCharge});
  std::sort(c.begin(), c.end());
  return c;
}

void Compare(TFileReport& r, const TChemMolecule& expected) {
  r.Checked = true;
  if (!r.Error.empty()) {
    r.Passed = false;
    return;
  }
  // An expected SMILES without / and \ leaves the configuration open:
  // either dibromoethene is BrC=CBr.
  const bool stereo = expected.HasStereo();
  const std::string got = stereo ? r.Molecule.Smiles() : r.Molecule.SmilesWithoutStereo();
  const std::string want = expected.Smiles();
  if (got != want) {
    r.Passed = false;
    r.Verdict = "SMILES " + (got.empty() ? std::string("(none)") : got) + " is not " + want;
  } else if (Charges(r.Molecule) != Charges(expected)) {
    r.Passed = false;
    r.Verdict = "formal charges differ";
  }
}

}  // namespace

TCheckArgs ParseCheckArgs(const std::vector<std::string>& args) {
  TCheckArgs a;
  bool options = true;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& s = args[i];
    if (options && s == "--") {
      options = false;
    } else if (options && (s == "--help" || s == "-h")) {
      a.Action = TCheckArgs::TAction::Help;
      return a;
    } else if (options && s == "--version") {
      a.Action = TCheckArgs::TAction::Version;
      return a;
    } else if (options && (s == "--expect" || s.rfind("--expect=", 0) == 0)) {
      if (s == "--expect" && i + 1 >= args.size()) return Usage("--expect needs a SMILES");
      a.Expect = s == "--expect" ? args[++i] : s.substr(9);
      a.HasExpect = true;
    } else if (options && (s == "--format" || s.rfind("--format=", 0) == 0)) {
      if (s == "--format" && i + 1 >= args.size()) return Usage("--format needs json or table");
      const std::string f = s == "--format" ? args[++i] : s.substr(9);
      if (f == "json")
        a.Format = TCheckFormat::Json;
      else if (f == "table")
        a.Format = TCheckFormat::Table;
      else
        return Usage("unknown format: " + f);
    } else if (options && s.size() > 1 && s[0] == '-') {
      return Usage("unknown option: " + s);
    } else {
      a.Files.push_back(s);
    }
  }
  if (a.Files.empty()) return Usage("no file given");
  return a;
}

TFileReport CheckBytes(const std::string& file, const std::vector<uint8_t>& bytes,
                       const TChemMolecule* expected) {
  TFileReport r;
  r.File = file;
  TMolecule decoded;
  if (!DecodeMolecule(bytes.data(), bytes.size(), decoded)) {
    r.Error = kIncorrect;
  } else {
    TBondStructure structure;
    structure.Load(std::move(decoded.Atoms), std::move(decoded.Bonds), std::move(decoded.Brackets),
                   decoded.Flags.LastBonded, decoded.Flags.Completed);
    const TChemSource source{structure};
    std::string why;
    if (!BuildChemMolecule(source, r.Molecule, why)) {
      r.Error = why;
    } else if (!r.Molecule.Atoms().empty()) {
      std::string ignored;
      r.Molecule.InChI(r.InChI, r.InChIKey, ignored);
    }
  }
  r.Passed = r.Error.empty();
  if (expected) Compare(r, *expected);
  return r;
}

TFileReport CheckFile(const std::string& path, const TChemMolecule* expected) {
  std::vector<uint8_t> bytes;
  if (!ReadFilePrefix(path, kMaxMoleculeFileSize, bytes)) {
    TFileReport r;
    r.File = path;
    r.Error = kNotFound;
    if (expected) Compare(r, *expected);
    return r;
  }
  return CheckBytes(path, bytes, expected);
}

std::string JsonLine(const TFileReport& r) {
  std::ostringstream os;
  os << "{\"file\": " << Quote(r.File);
  if (!r.Error.empty()) {
    os << ", \"error\": " << Quote(r.Error);
  } else {
    const TChemMolecule& m = r.Molecule;
    os << ", \"formula\": " << Quote(m.Formula()) << ", \"smiles\": " << Quote(m.Smiles())
       << ", \"inchi\": " << OrNull(r.InChI) << ", \"inchikey\": " << OrNull(r.InChIKey)
       << ", \"charge\": " << m.Charge()
       << ", \"completed\": " << (m.Completed() ? "true" : "false") << ", \"atoms\": [";
    for (size_t i = 0; i < m.Atoms().size(); ++i) {
      const TChemAtom& a = m.Atoms()[i];
      os << (i ? ", " : "") << "{\"element\": " << Quote(a.Symbol)
         << ", \"lone_pairs\": " << a.LonePairs << ", \"formal_charge\": " << a.FormalCharge
         << ", \"shape\": " << OrNull(a.Shape) << "}";
    }
    os << "]";
  }
  if (r.Checked) {
    os << ", \"pass\": " << (r.Passed ? "true" : "false");
    if (!r.Verdict.empty()) os << ", \"reason\": " << Quote(r.Verdict);
  }
  os << "}";
  return os.str();
}

std::string TableText(const TFileReport& r) {
  std::ostringstream os;
  // Names and reasons come from outside: shown escaped, never as
  // terminal control sequences.
  os << VisibleText(r.File) << "\n";
  if (!r.Error.empty()) {
    os << "  error      " << VisibleText(r.Error) << "\n";
  } else {
    const TChemMolecule& m = r.Molecule;
    auto orDash = [](const std::string& s) { return s.empty() ? std::string("-") : s; };
    os << "  formula    " << orDash(m.Formula()) << "\n"
       << "  smiles     " << orDash(m.Smiles()) << "\n"
       << "  inchi      " << orDash(r.InChI) << "\n"
       << "  inchikey   " << orDash(r.InChIKey) << "\n"
       << "  charge     " << m.Charge() << "\n"
       << "  completed  " << (m.Completed() ? "yes" : "no") << "\n";
    if (!m.Atoms().empty()) {
      os << "  " << std::left << std::setw(4) << "#" << std::setw(9) << "element" << std::setw(12)
         << "lone pairs" << std::setw(15) << "formal charge"
         << "shape\n";
      for (size_t i = 0; i < m.Atoms().size(); ++i) {
        const TChemAtom& a = m.Atoms()[i];
        os << "  " << std::setw(4) << i + 1 << std::setw(9) << a.Symbol << std::setw(12)
           << a.LonePairs << std::setw(15) << a.FormalCharge << orDash(a.Shape) << "\n";
      }
    }
  }
  if (r.Checked)
    os << "  result     " << (r.Passed ? "pass" : "fail")
       << (r.Verdict.empty() ? "" : " (" + VisibleText(r.Verdict) + ")") << "\n";
  return os.str();
}

int RunCheck(const TCheckArgs& args, std::ostream& out, std::ostream& err) {
  switch (args.Action) {
    case TCheckArgs::TAction::Help:
      out << kCheckUsageText;
      return kCheckAllPassed;
    case TCheckArgs::TAction::Version:
      out << "tarvik-check " << TARVIK_VERSION << "\n";
      return kCheckAllPassed;
    case TCheckArgs::TAction::Usage:
      err << "tarvik-check: " << VisibleText(args.Error) << "\n" << kCheckUsageText;
      return kCheckUsage;
    case TCheckArgs::TAction::Check:
      break;
  }
  TChemMolecule expected;
  if (args.HasExpect) {
    // RDKit's parser takes minutes over a long chain; no file holds a
    // molecule that long, so such a SMILES is refused unread.
    if (args.Expect.size() > kMaxExpectLength) {
      err << "tarvik-check: --expect: the SMILES is longer than any molecule a file can hold ("
          << kMaxExpectLength << " characters at most)\n";
      return kCheckUsage;
    }
    std::string why;
    if (!ParseSmiles(args.Expect, expected, why)) {
      err << "tarvik-check: --expect: " << VisibleText(why) << "\n";
      return kCheckUsage;
    }
  }
  bool all = true;
  for (size_t i = 0; i < args.Files.size(); ++i) {
    const TFileReport r = CheckFile(args.Files[i], args.HasExpect ? &expected : nullptr);
    all = all && r.Passed;
    if (args.Format == TCheckFormat::Json)
      out << JsonLine(r) << "\n";
    else
      out << (i ? "\n" : "") << TableText(r);
    out.flush();
    // A full disk or a closed pipe: the report is incomplete, so the run
    // failed, whatever the files were.
    if (!out) {
      err << "tarvik-check: the output cannot be written\n";
      return kCheckSomeFailed;
    }
  }
  return all ? kCheckAllPassed : kCheckSomeFailed;
}
