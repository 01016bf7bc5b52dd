// CString operations.
#include "mfc/CString.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "win/resource.h"

// Text operations over the std::string s_, adapted to int positions and C strings. Positions and
// counts out of range are clamped or give -1 instead of throwing, and null text counts as empty or
// as not found. Methods that change the text in place return the object for chaining, or a count
// or the new length. Direct writing goes through GetBuffer, followed by ReleaseBuffer to fix the
// length.
int CString::Compare(const char* text) const { return std::strcmp(s_.c_str(), text ? text : ""); }
int CString::CompareNoCase(const char* text) const { return strcasecmp(s_.c_str(), text ? text : ""); }

CString CString::Left(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(s_.substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(s_.substr(s_.size() - static_cast<size_t>(count)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

// The count is clamped to what is left after first: Mid(3, 10) of "hello" takes 2 characters and
// gives "lo".
CString CString::Mid(int first, int count) const {
  first = std::clamp(first, 0, GetLength());
  count = std::clamp(count, 0, GetLength() - first);
  return CString(s_.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

int CString::Find(char ch, int start) const {
  if (start < 0 || start > GetLength()) return -1;
  size_t p = s_.find(ch, static_cast<size_t>(start));
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* text, int start) const {
  if (!text || start < 0 || start > GetLength()) return -1;
  size_t p = s_.find(text, static_cast<size_t>(start));
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char ch) const {
  size_t p = s_.rfind(ch);
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* chars) const {
  if (!chars) return -1;
  size_t p = s_.find_first_of(chars);
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

CString& CString::MakeUpper() {
  // toupper needs a value in the unsigned char range; a negative char would be undefined.
  for (char& c : s_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::MakeLower() {
  for (char& c : s_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(s_.begin(), s_.end());
  return *this;
}

CString& CString::TrimLeft() { return TrimLeft(" \t\r\n\v\f"); }
CString& CString::TrimRight() { return TrimRight(" \t\r\n\v\f"); }
CString& CString::Trim() { return TrimLeft().TrimRight(); }

CString& CString::TrimLeft(const char* chars) {
  // Against an empty set the first character already counts as not found in it, so nothing is
  // trimmed. If every character is in the set, the whole text goes.
  size_t p = s_.find_first_not_of(chars ? chars : "");
  s_.erase(0, p == std::string::npos ? s_.size() : p);
  return *this;
}

CString& CString::TrimRight(const char* chars) {
  size_t p = s_.find_last_not_of(chars ? chars : "");
  s_.erase(p == std::string::npos ? 0 : p + 1);
  return *this;
}

int CString::Replace(const char* from, const char* to) {
  // An empty search text would match at every position and never finish.
  if (!from || !*from) return 0;
  std::string f = from, t = to ? to : "";
  int n = 0;
  size_t p = 0;
  while ((p = s_.find(f, p)) != std::string::npos) {
    s_.replace(p, f.size(), t);
    // Skips the inserted text, so replacing "a" with "aa" ends: "aba" becomes "aabaa" with a count
    // of 2.
    p += t.size();
    ++n;
  }
  return n;
}

int CString::Replace(char from, char to) {
  int n = 0;
  for (char& c : s_)
    if (c == from) c = to, ++n;
  return n;
}

int CString::Remove(char ch) {
  size_t before = s_.size();
  s_.erase(std::remove(s_.begin(), s_.end(), ch), s_.end());
  return static_cast<int>(before - s_.size());
}

int CString::Insert(int index, const char* text) {
  index = std::clamp(index, 0, GetLength());
  s_.insert(static_cast<size_t>(index), text ? text : "");
  return GetLength();
}

int CString::Delete(int index, int count) {
  if (index >= 0 && index < GetLength() && count > 0) s_.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  return GetLength();
}

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::FormatV(const char* format, va_list args) {
  if (!format) {
    s_.clear();
    return;
  }
  va_list copy;
  // The measuring pass uses up its argument list, so it gets a copy and the real pass keeps the
  // original.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0) {
    s_.clear();
    return;
  }
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  std::vsnprintf(buf.data(), buf.size(), format, args);
  // The text changes only after formatting is done, so arguments may point into this same string.
  s_.assign(buf.data(), static_cast<size_t>(n));
}

BOOL CString::LoadString(UINT id) {
  const char* s = qvwin::FindString(id);
  // An unknown id leaves the old text in place.
  if (!s) return FALSE;
  s_ = s;
  return TRUE;
}

char* CString::GetBuffer(int minLength) {
  // Growing pads with zero characters that count towards the length until ReleaseBuffer cuts them
  // off.
  if (minLength > GetLength()) s_.resize(static_cast<size_t>(minLength));
  s_.reserve(s_.size() + 1);
  return s_.data();
}

char* CString::GetBufferSetLength(int length) {
  s_.resize(static_cast<size_t>(std::max(0, length)));
  return s_.data();
}

void CString::ReleaseBuffer(int length) {
  // A negative length means the text ends at the first zero character; without one, the length
  // stays.
  if (length < 0) {
    size_t z = s_.find('\0');
    if (z != std::string::npos) s_.resize(z);
  } else {
    // Can shorten the text but not extend it past the buffer.
    s_.resize(std::min(static_cast<size_t>(length), s_.size()));
  }
}
