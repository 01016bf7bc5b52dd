// The text of the registry file: reading it line by line (damaged lines are reported and
// skipped) and writing it back. Kept apart from the file handling so that it can be fuzzed.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "QuotedText.h"
#include "win/registry.h"

namespace {

// Bounds on what one file may hold; anything beyond is a damaged line, not a crash.
constexpr size_t kMaxLine = 1 << 20;
constexpr size_t kMaxKeys = 4096;
constexpr size_t kMaxValuesPerKey = 4096;

void SkipSpace(const std::string& s, size_t& i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
}

using QuotedText::HexDigit;

// A quoted text starting at s[i] == '"'; i ends after the closing quote.
bool ReadQuoted(const std::string& s, size_t& i, std::string& out) {
  std::string why;
  return QuotedText::Read(s, i, out, why);
}

// Control bytes escaped, other bytes (UTF-8 texts) written as they are.
void WriteQuoted(std::string& out, const std::string& text) { QuotedText::Append(out, text, {}); }

// A whole unsigned decimal number of at most max; i ends after it.
bool ReadNumber(const std::string& s, size_t& i, unsigned long long max, unsigned long long& out) {
  size_t start = i;
  out = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    out = out * 10 + static_cast<unsigned>(s[i] - '0');
    if (out > max) return false;
    ++i;
    if (i - start > 20) return false;
  }
  return i > start;
}

bool AtEnd(const std::string& s, size_t i) {
  SkipSpace(s, i);
  return i == s.size() || s[i] == '#';
}

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// A value line: "name" = type data.
bool ReadValueLine(const std::string& s, qvwin::RegistryValue& v, std::string& err) {
  size_t i = 0;
  SkipSpace(s, i);
  if (!ReadQuoted(s, i, v.name)) {
    err = "expected: \"name\" = sz \"text\" | dword <number> | hex <type> <bytes>";
    return false;
  }
  SkipSpace(s, i);
  if (i >= s.size() || s[i] != '=') {
    err = "expected '=' after the value name";
    return false;
  }
  ++i;
  SkipSpace(s, i);
  size_t w = i;
  while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
  std::string kind = s.substr(w, i - w);
  SkipSpace(s, i);
  if (kind == "sz" || kind == "expand_sz") {
    v.type = kind == "sz" ? REG_SZ : REG_EXPAND_SZ;
    if (!ReadQuoted(s, i, v.data)) {
      err = "expected a quoted text";
      return false;
    }
  } else if (kind == "dword") {
    unsigned long long n = 0;
    if (!ReadNumber(s, i, 0xFFFFFFFFull, n)) {
      err = "expected a number from 0 to 4294967295";
      return false;
    }
    v.type = REG_DWORD;
    v.data.clear();
    for (int b = 0; b < 4; ++b) v.data += static_cast<char>((n >> (8 * b)) & 0xFF);
  } else if (kind == "hex") {
    unsigned long long type = 0;
    if (!ReadNumber(s, i, 0xFFFFFFFFull, type)) {
      err = "expected the type number after hex";
      return false;
    }
    v.type = static_cast<DWORD>(type);
    v.data.clear();
    for (;;) {
      SkipSpace(s, i);
      if (i >= s.size() || s[i] == '#') break;
      if (i + 2 > s.size() || HexDigit(s[i]) < 0 || HexDigit(s[i + 1]) < 0) {
        err = "expected two hexadecimal digits per byte";
        return false;
      }
      v.data += static_cast<char>(HexDigit(s[i]) * 16 + HexDigit(s[i + 1]));
      i += 2;
    }
  } else {
    err = "unknown value type \"" + kind.substr(0, 32) + "\"";
    return false;
  }
  if (!AtEnd(s, i)) {
    err = "unexpected text after the value";
    return false;
  }
  return true;
}

}  // namespace

namespace qvwin {

RegistryText ParseRegistryText(const std::string& text) {
  RegistryText out;
  RegistryKey* current = nullptr;
  size_t pos = 0;
  int lineNo = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    auto fail = [&](const std::string& msg) {
      out.errors.push_back("line " + std::to_string(lineNo) + ": " + msg);
    };
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxLine) {
      fail("line too long");
      current = nullptr;  // values after a lost key line must not land in the key before it
      continue;
    }
    size_t i = 0;
    SkipSpace(line, i);
    if (i == line.size() || line[i] == '#') continue;
    if (line[i] == '[') {
      size_t close = line.rfind(']');
      if (close == std::string::npos || close <= i || !AtEnd(line, close + 1)) {
        fail("expected: [key path]");
        current = nullptr;
        continue;
      }
      std::string path = line.substr(i + 1, close - i - 1);
      while (!path.empty() && path.front() == '\\') path.erase(path.begin());
      while (!path.empty() && path.back() == '\\') path.pop_back();
      if (path.empty() || path.find("\\\\") != std::string::npos) {
        fail("empty key name in the path");
        current = nullptr;
        continue;
      }
      current = nullptr;
      for (RegistryKey& k : out.keys)
        if (SameText(k.path, path)) current = &k;
      if (!current) {
        if (out.keys.size() >= kMaxKeys) {
          fail("too many keys");
          continue;
        }
        out.keys.push_back(RegistryKey{path, {}});
        current = &out.keys.back();
      }
      continue;
    }
    RegistryValue v;
    std::string err;
    if (!ReadValueLine(line, v, err)) {
      fail(err);
      continue;
    }
    if (!current) {
      fail("value outside of a key");
      continue;
    }
    bool replaced = false;
    for (RegistryValue& old : current->values)
      if (SameText(old.name, v.name)) {
        old = v;
        replaced = true;
      }
    if (!replaced) {
      if (current->values.size() >= kMaxValuesPerKey) {
        fail("too many values in one key");
        continue;
      }
      current->values.push_back(std::move(v));
    }
  }
  // Every line the writer makes ends with a newline: a last line without one was cut short,
  // and what it seems to say (a number or a text missing its end) cannot be trusted.
  if (!text.empty() && text.back() != '\n')
    out.errors.push_back("line " + std::to_string(lineNo) + ": the file ends inside this line (cut short)");
  return out;
}

std::string FormatRegistryText(const std::vector<RegistryKey>& keys) {
  std::string out = "# Quorvane settings. One [key] per section, its values below it.\n";
  for (const RegistryKey& k : keys) {
    out += "\n[" + k.path + "]\n";
    for (const RegistryValue& v : k.values) {
      WriteQuoted(out, v.name);
      out += " = ";
      if (v.type == REG_SZ || v.type == REG_EXPAND_SZ) {
        out += v.type == REG_SZ ? "sz " : "expand_sz ";
        WriteQuoted(out, v.data);
      } else if (v.type == REG_DWORD && v.data.size() == 4) {
        unsigned long n = 0;
        for (int b = 3; b >= 0; --b) n = (n << 8) | static_cast<unsigned char>(v.data[static_cast<size_t>(b)]);
        out += "dword " + std::to_string(n);
      } else {
        out += "hex " + std::to_string(v.type);
        for (unsigned char c : v.data) {
          char buf[4];
          std::snprintf(buf, sizeof buf, " %02x", c);
          out += buf;
        }
      }
      out += '\n';
    }
  }
  return out;
}

}  // namespace qvwin
