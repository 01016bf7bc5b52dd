// CString: a growable text of single-byte characters (Windows-1252), with the MFC
// interface the program uses.
#pragma once

#include <cstdarg>
#include <string>

#include "win/types.h"

#if defined(__GNUC__)
// Clang defines __GNUC__ too. The attribute keeps marked classes and functions exported even when
// the library is built with hidden visibility.
#define QVMFC_API __attribute__((visibility("default")))
#else
#define QVMFC_API
#endif

// The implicit copy operations duplicate the text, so two objects never share a buffer that one
// could change under the other.
class QVMFC_API CString {
 public:
  CString() = default;
  CString(const char* text) : s_(text ? text : "") {}
  // Copies exactly length bytes, zero bytes included, so text must have that many readable:
  // ("abc", 2) gives "ab". A negative length gives an empty text instead of turning into a huge
  // size_t.
  CString(const char* text, int length) : s_(text ? std::string(text, length > 0 ? length : 0) : std::string()) {}
  // ('-', 3) gives "---"; a repeat of 0 or less gives an empty text.
  CString(char ch, int repeat = 1) : s_(repeat > 0 ? repeat : 0, ch) {}
  CString(const std::string& text) : s_(text) {}

  int GetLength() const { return static_cast<int>(s_.size()); }
  bool IsEmpty() const { return s_.empty(); }
  void Empty() { s_.clear(); }
  // The index is not checked: it must be 0 to GetLength(), where GetLength() itself reads the
  // terminating zero.
  char GetAt(int index) const { return s_[static_cast<size_t>(index)]; }
  void SetAt(int index, char ch) { s_[static_cast<size_t>(index)] = ch; }
  char operator[](int index) const { return s_[static_cast<size_t>(index)]; }
  // The pointer stays good only until the text is next changed or the object is destroyed.
  operator const char*() const { return s_.c_str(); }
  const char* GetString() const { return s_.c_str(); }
  const std::string& str() const { return s_; }

  CString& operator=(const char* text) {
    s_ = text ? text : "";
    return *this;
  }
  // Null appends nothing, whereas assigning null empties the text.
  CString& operator+=(const char* text) {
    if (text) s_ += text;
    return *this;
  }
  // Appends by stored length, so bytes after an embedded zero are kept; the const char* overload
  // stops at the first zero.
  CString& operator+=(const CString& text) {
    s_ += text.s_;
    return *this;
  }
  CString& operator+=(char ch) {
    s_ += ch;
    return *this;
  }
  friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
  friend CString operator+(const CString& a, const char* b) { return CString(a.s_ + (b ? b : "")); }
  friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.s_); }
  friend CString operator+(const CString& a, char b) { return CString(a.s_ + b); }
  friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
  // A null pointer equals an empty text.
  friend bool operator==(const CString& a, const char* b) { return a.s_ == (b ? b : ""); }
  friend bool operator!=(const CString& a, const CString& b) { return a.s_ != b.s_; }
  friend bool operator!=(const CString& a, const char* b) { return a.s_ != (b ? b : ""); }
  // Orders by unsigned byte value, so case counts: "Z" (90) sorts before "a" (97).
  friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }

  int Compare(const char* text) const;
  int CompareNoCase(const char* text) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  // -1 when not found.
  int Find(char ch, int start = 0) const;
  int Find(const char* text, int start = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(const char* chars) const;
  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  CString& TrimLeft();
  CString& TrimRight();
  CString& Trim();
  CString& TrimLeft(const char* chars);
  CString& TrimRight(const char* chars);
  int Replace(const char* from, const char* to);
  int Replace(char from, char to);
  int Remove(char ch);
  int Insert(int index, const char* text);
  int Delete(int index, int count = 1);
  // The format is argument 2 because the hidden this is argument 1. Variadic arguments get no
  // conversion to const char*, so pass GetString() for %s.
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* format, va_list args);
  // Loads string id of the resource string table; false (text unchanged) when absent.
  BOOL LoadString(UINT id);
  // A buffer of at least minLength characters; ReleaseBuffer takes its text (up to the
  // first zero byte when length is -1).
  char* GetBuffer(int minLength = 0);
  char* GetBufferSetLength(int length);
  void ReleaseBuffer(int length = -1);

 private:
  std::string s_;
};
