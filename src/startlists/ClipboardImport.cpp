#include "startlists/ClipboardImport.h"

#include "platform/saves/TextFile.h"
#include "core/Globals.h"

#include <limits>

namespace sitrel {

namespace {

// Byte offsets where each character of a UTF-8 text starts, and the size at
// the end. A byte that does not begin a well-formed sequence counts as one
// character, so any clipboard text has a length.
std::vector<std::size_t> charStarts(std::string_view s)
{
    std::vector<std::size_t> starts;
    std::size_t i = 0;
    while (i < s.size()) {
        starts.push_back(i);
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t len = 1;
        if ((b >> 5) == 0x6)
            len = 2;
        else if ((b >> 4) == 0xE)
            len = 3;
        else if ((b >> 3) == 0x1E)
            len = 4;
        if (i + len > s.size())
            len = 1;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                len = 1;
                break;
            }
        i += len;
    }
    starts.push_back(s.size());
    return starts;
}

std::size_t charCount(std::string_view s) { return charStarts(s).size() - 1; }

// Characters [from, from + count) counted from 0, clipped to the text.
std::string chars(std::string_view s, std::size_t from, std::size_t count)
{
    const auto st = charStarts(s);
    const std::size_t n = st.size() - 1;
    if (from >= n)
        return {};
    const std::size_t to = count > n - from ? n : from + count;
    return std::string(s.substr(st[from], st[to] - st[from]));
}

bool contains(const std::string& s, char c) { return s.find(c) != std::string::npos; }

// A whole number of plain digits that fits the bound; no sign, no blanks.
std::optional<int64_t> digits(const std::string& s, int64_t bound)
{
    if (s.empty() || s.size() > 18)
        return std::nullopt;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v > bound)
        return std::nullopt;
    return v;
}

// The text's lines, 1-based; a line outside the text reads as empty.
class Lines {
public:
    explicit Lines(std::vector<std::string> l) : m_lines(std::move(l)) {}
    int count() const { return static_cast<int>(m_lines.size()); }
    const std::string& operator[](long i) const
    {
        static const std::string empty;
        return i >= 1 && i <= count() ? m_lines[static_cast<std::size_t>(i - 1)] : empty;
    }
    // First line from `from` to `to` (inclusive) that equals s; 0 for none.
    int find(int from, int to, const std::string& s) const
    {
        for (int i = from < 1 ? 1 : from; i <= to && i <= count(); ++i)
            if ((*this)[i] == s)
                return i;
        return 0;
    }

private:
    std::vector<std::string> m_lines;
};

struct LayoutRules {
    int t[4];            // T1..T4 below the header
    int nameBack;        // name line above the stake line (Populär)
    int nameBackDetail;  // name line above the stake line (Detaljerad)
    int driverBack;      // driver line above the stake line
    int trendAhead;
    int oddsAhead;
};

constexpr LayoutRules ChromeLayout{{2, 4, 6, 8}, 3, 4, 1, 1, 2};
constexpr LayoutRules FirefoxLayout{{3, 7, 11, 15}, 3, 3, 2, 2, 4};

// The stake line into the horse, or a message when it does not read. A
// stake outside 0..100 does not read either: the tables hold a percentage.
void readStake(const std::string& s, PageHorse& h, std::vector<std::string>& notices)
{
    const std::size_t m = charCount(s);
    if (contains(s, ',')) {
        // Whole percent, comma, two decimals, percent sign: "12,50%".
        const int64_t whole = m >= 4 ? digits(chars(s, 0, m - 4), 100).value_or(-1) : -1;
        const int64_t decimals = m >= 3 ? digits(chars(s, m - 3, 2), 99).value_or(-1) : -1;
        const int64_t percent = whole + (decimals >= 50 ? 1 : 0);
        if (whole < 0 || decimals < 0 || percent > 100) {
            notices.emplace_back(MsgStakeDecimals);
            return;
        }
        h.stakePercent = static_cast<int32_t>(percent);
        h.stakeText = std::to_string(h.stakePercent) + "%";
        return;
    }
    h.stakeText = s;
    const int64_t percent = m >= 1 ? digits(chars(s, 0, m - 1), 100).value_or(-1) : -1;
    if (percent < 0) {
        notices.emplace_back(MsgStakeUnreadable);
        return;
    }
    h.stakePercent = static_cast<int32_t>(percent);
}

// "4,50" gives 450: all but the last three characters, then the last two.
int32_t readOdds(const std::string& o)
{
    const std::size_t m = charCount(o);
    const std::string head = m > 3 ? chars(o, 0, m - 3) : std::string();
    const std::string tail = m >= 2 ? chars(o, m - 2, 2) : o;
    const auto v = digits(head + tail, std::numeric_limits<int32_t>::max());
    return v ? static_cast<int32_t>(*v) : UnreadableOdds;
}

// Parses leg k from after line p. Returns the line where the leg ended, or
// 0 when the leg's header is not found.
int parseLeg(const Lines& L, PageLayout layout, int k, int p, StartListPage& page)
{
    const LayoutRules& r = layout == PageLayout::Chrome ? ChromeLayout : FirefoxLayout;
    const int N = L.count();
    const std::string header = "Avdelning " + std::to_string(k) + (layout == PageLayout::Chrome ? "," : "");
    const int H = L.find(p + 1, N, header);
    if (H == 0)
        return 0;
    const int next = L.find(H + 1, N, "Avdelning " + std::to_string(k + 1));
    const int E = next != 0 ? next - 2 : N - 1;

    page.propLine[k] = L[H + r.t[2]] + "  " + chars(L[H + r.t[3]], 0, 4);
    if (k == 5)
        page.heading = L[H + r.t[0]];

    auto nextStakeLine = [&](int from) {
        int q = from + 1;
        while (q < E && !contains(L[q], '%'))
            ++q;
        return q;
    };

    p = H + r.t[3];
    for (int c = 1; c <= 15 && p < E; ++c) {
        const int S = nextStakeLine(p);
        if (S >= E) {
            p = S;
            break;
        }
        p = S;
        const bool detailed = layout == PageLayout::Chrome ? contains(L[S - 1], ')') : contains(L[S - 2], '(');
        PageHorse& h = page.horse[k][c];
        h.present = true;
        h.name = std::to_string(c) + " " + L[S - (detailed ? r.nameBackDetail : r.nameBack)];
        h.driver = L[S - r.driverBack];
        readStake(L[S], h, page.notices);
        if (layout == PageLayout::Chrome) {
            h.trend = L[S + 1];
            if (L[S + 1] == "EJ") {
                h.scratched = 1;
                h.trend.clear();
            }
        } else {
            h.trend = L[S + 2];
            if (L[S + 3] == "EJ")
                h.scratched = 1;
            if (L[S + 2].empty()) {
                h.scratched = 1;
                h.trend = L[S + 3];
            }
        }
        h.oddsText = L[S + r.oddsAhead];
        h.odds = readOdds(h.oddsText);
        if (layout == PageLayout::Chrome && h.scratched == 1)
            h.oddsText = "EJ";
        page.horseCount[k] = c;
        // A detailed horse has a second line with "%" below its stake line.
        if (detailed) {
            const int q = nextStakeLine(S);
            p = q < E ? q + 1 : E;
        }
    }
    return p;
}

}  // namespace

PageReadResult readStartListPage(std::string_view text)
{
    PageReadResult result;
    if (text.size() > MaxClipboardBytes) {
        result.refusal = MsgSeeHowTo;
        return result;
    }
    const Lines L(platform::splitLines(text));
    const int N = L.count();

    // The page check: every check passes, or the first failing one refuses.
    const int marker = L.find(2, N, "Välj dag, bana och spel");
    int game = 0;
    if (marker != 0)
        for (int i = marker + 1; i <= N && game == 0; ++i)
            if (L[i].rfind("V5, Bana", 0) == 0)
                game = i;
    if (marker == 0 || game == 0) {
        result.refusal = MsgSeeHowTo;
        return result;
    }
    if (L.find(game + 1, N, "Avdelning 2") == 0) {
        result.refusal = MsgAllFiveLegs;
        return result;
    }
    result.page.layout = charCount(L[game + 1]) >= 3 ? PageLayout::Chrome : PageLayout::Firefox;
    if (N < MinDetailedPageLines) {
        result.refusal = MsgSimpleList;
        return result;
    }

    int p = 2;
    for (int k = 1; k <= 5; ++k) {
        p = parseLeg(L, result.page.layout, k, p, result.page);
        if (p == 0) {
            result.refusal = MsgAllFiveLegs;
            result.page = StartListPage{};
            return result;
        }
    }
    return result;
}

void applyStartListPage(const StartListPage& page)
{
    for (int L = 1; L <= 5; ++L) {
        for (int n = 1; n <= 15; ++n) {
            TrendText[L][n].clear();
            StreckText[L][n].clear();
            OddsText[L][n].clear();
            StreckProcent[L][n] = 0;
            OddsTal[L][n] = 0;
            HastFinns[L][n] = 0;
            StartStruken[L][n] = 0;
            const PageHorse& h = page.horse[L][n];
            if (!h.present)
                continue;
            HastNamn[L][n] = h.name;
            HastFinns[L][n] = 1;
            KuskNamn[L][n] = h.driver;
            StreckText[L][n] = h.stakeText;
            StreckProcent[L][n] = h.stakePercent;
            TrendText[L][n] = h.trend;
            OddsText[L][n] = h.oddsText;
            OddsTal[L][n] = h.odds;
            StartStruken[L][n] = h.scratched;
        }
        PropRader[L][1] = page.propLine[L];
    }
    StreckFinns = 1;
    StartlistaInlast = 1;
    StartlistaRubrik = page.heading;
}

std::string mainCaptionAfterImport(const std::string& heading, const std::string& webAddress)
{
    const std::string ten(10, ' ');
    return std::string(ProgramTitel) + " " + Programversion + ten + " " + heading + " " + ten + webAddress;
}

std::string startListCaption(const std::string& heading, const std::string& gameDate)
{
    return "Startlistor, streck och odds för  " + heading + " " + gameDate;
}

}  // namespace sitrel
