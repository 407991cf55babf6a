// Whether the tokenizer's input is well-formed UTF-8, checked as it is read
// in pieces (a character may be split between two reads).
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

  private:
    void Fail(std::string text);

    int pending_ = 0;            // continuation bytes still due
    unsigned char low_ = 0x80;   // the range the next continuation byte must lie in
    unsigned char high_ = 0xBF;
    std::uint32_t breaks_ = 0;   // line breaks seen so far
    bool faulty_ = false;
    std::uint32_t faultBreaks_ = 0;
    std::string faultText_;
};

}  // namespace markup::detail
