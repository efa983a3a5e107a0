// Any text typed into an edit or sent as the version answer, read by the
// reader the first byte chooses: the whole-number reader of the edits and
// files within a range, the group-bound reader with the Swedish text of its
// refusal, a ledger cell, the bank code, the system's name and date, and the
// version check's answer as the server may send it. Each gives a value
// inside its bounds or a bounded refusal, and what it gives reads back the
// same.
#include "platform/http/HttpBody.h"
#include "platform/saves/TextFile.h"
#include "core/Globals.h"
#include "core/VersionAnswer.h"
#include "conditions/RowEngine.h"
#include "output/AtgFile.h"
#include "grading/Ledger.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace sitrel;

std::size_t chars(std::string_view s)
{
    std::size_t n = 0;
    for (const char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

bool hasLineEnd(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

void wholeNumber(std::string_view text, int64_t a, int64_t b)
{
    const int64_t lo = a < b ? a : b, hi = a < b ? b : a;
    const auto v = platform::parseInteger(text, lo, hi);
    if (!v)
        return;
    if (*v < lo || *v > hi)
        __builtin_trap();
    // Its own decimal form reads back to it.
    if (platform::parseInteger(std::to_string(*v), lo, hi) != v)
        __builtin_trap();
}

void groupBound(const std::string& text)
{
    try {
        const int32_t v = readGroupBound(text);
        if (platform::parseInteger(text) != v)
            __builtin_trap();
    } catch (const InvalidInteger& e) {
        const std::string what = e.what();
        const std::string tail = "' är inget giltigt heltal.";
        if (what.size() < 1 + tail.size() || what[0] != '\'' ||
            what.compare(what.size() - tail.size(), tail.size(), tail) != 0)
            __builtin_trap();
        const std::string quoted = what.substr(1, what.size() - 1 - tail.size());
        // At most 40 characters and the ellipsis, nothing that breaks a line.
        if (chars(quoted) > 41 || hasLineEnd(quoted))
            __builtin_trap();
        if (platform::parseInteger(text))
            __builtin_trap();
    }
}

void ledgerCell(std::string_view text)
{
    const std::string cell = ledgerCellText(text);
    if (hasLineEnd(cell) || ledgerCellText(cell) != cell || cell.size() > text.size())
        __builtin_trap();
}

void bankCode(std::string_view text)
{
    const auto code = parseBankCode(text);
    if (!code)
        return;
    if (*code < 1 || *code > 99)
        __builtin_trap();
    const std::string two = twoDigitBankCode(*code);
    if (two.size() != 2 || parseBankCode(two) != code)
        __builtin_trap();
}

// Namn and Datum keep what the edits give, in the code page and at most 50
// characters; kept again it stays as it is.
void nameOrDate(std::string_view text)
{
    const std::string kept = platform::toSystemText(text, 50);
    if (chars(kept) > 50 || platform::toSystemText(kept, 50) != kept)
        __builtin_trap();
    if (platform::decodeCp1252(platform::encodeCp1252(kept)) != kept)
        __builtin_trap();
}

// The answer's first line is its Content-Type, the rest the body.
void versionAnswer(std::string_view input)
{
    const std::size_t nl = input.find('\n');
    const std::string_view type = nl == std::string_view::npos ? std::string_view() : input.substr(0, nl);
    const std::string_view raw = nl == std::string_view::npos ? input : input.substr(nl + 1);
    const std::string answer = platform::decodeBody(raw, type);
    const bool shown = versionAnswerShown(answer);
    const std::size_t at = answer.find(ProgramversionText);
    if (at == std::string::npos && !shown)
        __builtin_trap();
    if (at != std::string::npos && shown != (chars(answer.substr(0, at)) < 3))
        __builtin_trap();
    // What a box shows of it: bounded, one line.
    const std::string box = platform::boundedOutsideText(answer);
    if (chars(box) > platform::OutsideTextChars + 1 || hasLineEnd(box))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);
    switch (data[0] % 6) {
    case 0: {
        // A range from the next two bytes, wide or narrow, around 0 or not.
        const int64_t a = (static_cast<int64_t>(data[1]) - 128) * (data[1] % 2 ? 1 : 16777259);
        const int64_t b = (static_cast<int64_t>(data[2]) - 128) * (data[2] % 2 ? 1 : 16777259);
        wholeNumber(text, a, b);
        break;
    }
    case 1:
        groupBound(text);
        break;
    case 2:
        ledgerCell(text);
        break;
    case 3:
        bankCode(text);
        break;
    case 4:
        nameOrDate(text);
        break;
    default:
        versionAnswer(text);
        break;
    }
    return 0;
}
