// Whether the tokenizer's input is well-formed UTF-8, checked as it is read
// in pieces (a character may be split between two reads), and where it
// first holds a character XML does not allow (XML 1.0, 2.2: a control
// character other than tab, line feed and carriage return, or U+FFFE and
// U+FFFF; a byte 0 the tokenizer tells of itself).
#pragma once

#include <cstdint>
#include <string>

namespace markup::detail {

class Utf8Check {
  public:
    // Checks `count` bytes that follow those checked before; true while no
    // fault has been met. At the first fault `Fault` says where and what.
    bool Check(const unsigned char* bytes, std::uint32_t count);
    // The input has ended: a character cut off at the end is a fault.
    bool End();
    void Reset() { *this = Utf8Check(); }

    bool Faulty() const { return faulty_; }
    // The line breaks (line feeds and carriage returns, as the tokenizer
    // counts them) before the first fault, and a few words on it.
    std::uint32_t FaultBreaks() const { return faultBreaks_; }
    const std::string& FaultText() const { return faultText_; }

    // The first character XML does not allow: the line breaks before it,
    // and its code ("U+0001").
    bool ForbiddenFound() const { return forbidden_; }
    std::uint32_t ForbiddenBreaks() const { return forbiddenBreaks_; }
    const std::string& ForbiddenText() const { return forbiddenText_; }

  private:
    void Fail(std::string text);
    void Forbid(std::uint32_t code);

    int pending_ = 0;            // continuation bytes still due
    unsigned char low_ = 0x80;   // the range the next continuation byte must lie in
    unsigned char high_ = 0xBF;
    std::uint32_t breaks_ = 0;   // line breaks seen so far
    bool faulty_ = false;
    std::uint32_t faultBreaks_ = 0;
    std::string faultText_;
    std::uint32_t code_ = 0;     // the code point being read
    bool forbidden_ = false;
    std::uint32_t forbiddenBreaks_ = 0;
    std::string forbiddenText_;
};

}  // namespace markup::detail
