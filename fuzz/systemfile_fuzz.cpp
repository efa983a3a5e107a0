// A system file of any bytes: the reader refuses it (no system, another
// version, cut off, or a line and a fault inside the file), or stages it
// with every value that indexes a table or counts, and every text, inside
// its bounds.
#include "platform/saves/TextFile.h"
#include "systemfile/SystemFileFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sitrel;
    auto reader = platform::TextLineReader::fromBytes(std::string(reinterpret_cast<const char*>(data), size));
    const SystemFileParse p = parseSystemFile(reader);
    if (p.refusal) {
        if (p.content)
            __builtin_trap();
        // The first line is told as no system (with why) or as another
        // version's; any later refusal names a line after it and its fault.
        // A file whose last line has its line end is cut off only where it
        // ends before its blocks do.
        using Kind = SystemFileRefusal::Kind;
        const SystemFileRefusal& r = *p.refusal;
        if (r.kind == Kind::NotASystem && (r.line != 1 || r.fault.empty()))
            __builtin_trap();
        if (r.kind == Kind::OtherVersion && (r.line != 1 || !r.fault.empty()))
            __builtin_trap();
        if ((r.kind == Kind::Damaged || r.kind == Kind::CutOff) && (r.line < 2 || r.fault.empty()))
            __builtin_trap();
        const bool lineEnded = size > 0 && (data[size - 1] == '\n' || data[size - 1] == '\r');
        if (r.kind == Kind::CutOff && lineEnded && r.fault.rfind("den tar slut efter rad ", 0) != 0)
            __builtin_trap();
        if (p.refusal->message().size() > 200)
            __builtin_trap();
        return 0;
    }
    if (!p.content)
        __builtin_trap();
    const SystemFileContent& c = *p.content;
    if (c.antalKuponger < 0 || c.antalKuponger > MaxKuponger)
        __builtin_trap();
    if (c.antalValdaKuponger < 0 || c.antalValdaKuponger > MaxKuponger)
        __builtin_trap();
    if (c.abcListade < 0 || c.abcListade > AbcAntal)
        __builtin_trap();
    if (c.antalEnkelrader < 0 || c.antalEnkelrader > SystemFileMaxRows)
        __builtin_trap();
    if (c.rader.size() != static_cast<std::size_t>(c.antalEnkelrader) * 7)
        __builtin_trap();
    for (std::size_t i = 0; i < c.rader.size(); ++i) {
        const int leg = static_cast<int>(i % 7);
        if (c.rader[i] < 1 || c.rader[i] > 15 || (leg >= 5 && c.rader[i] != 1))
            __builtin_trap();
    }
    for (int L = 1; L <= 7; ++L) {
        for (int n = 1; n <= 15; ++n) {
            if (c.rank[L].rad[0][n] > 4)
                __builtin_trap();
            if (c.streckProcent[L][n] < 0 || c.streckProcent[L][n] > 100)
                __builtin_trap();
            if (c.reservNr[L][n] > 15 || c.reservOrdning[L][n] > 15)
                __builtin_trap();
            if (c.reservPlats[L][n] < 1 || c.reservPlats[L][n] > 15)
                __builtin_trap();
        }
        if (c.rank[L].rad[0][1] == 0 && L >= 6)
            __builtin_trap();
    }
    for (int k = 1; k <= AbcAntal; ++k)
        if (c.abcListaIndex[k] > AbcAntal)
            __builtin_trap();
    // No text beyond what a line holds, no composition cell beyond its width.
    const auto chars = [](const std::string& t) {
        std::size_t n = 0;
        for (const char ch : t)
            n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
        return n;
    };
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n)
            if (chars(c.hastNamn[L][n]) > SystemFileMaxLineChars || chars(c.namn2[L][n]) > SystemFileMaxLineChars)
                __builtin_trap();
    for (int r = 0; r <= AbcAntal; ++r)
        for (const std::string& cell : c.abcLista[r])
            if (chars(cell) > SystemFileMaxCellChars)
                __builtin_trap();
    if (chars(c.namn) > 50 || chars(c.datum) > 50 || chars(c.mainCaption) > SystemFileMaxLineChars)
        __builtin_trap();
    if (c.ovrigaGruppAntal > 20 || c.startnrVillkorAnvandAntal > MaxVillkor || c.poangVillkorAktivAntal > MaxVillkor)
        __builtin_trap();
    return 0;
}
