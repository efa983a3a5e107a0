#pragma once
// Teletext pages built as the fetches expect them: page 575 with its V5
// games, page 574 with six legs and a stake table, page 573 in both layouts
// and page 572 with its two stake blocks. Each builder takes the few values
// a test varies; everything else is a plain fixed game.
#include <cstdio>
#include <string>
#include <vector>

namespace sitrel::test {

// ---- page 575

struct Horse575 {
    enum Kind { None, Running, Scratched } kind = Running;
    std::string name;
    std::string stake;  // the text after "/" in the stake column
};

struct Game575 {
    std::string huvud = "V5 Solvalla";
    std::string rubrikSpan = " Lör  Solvalla 13.34 xxxxx";
    std::string omsattning = "  12 345 678 kr";
    int legs = 5;      // legs with a full table
    int shortLeg = 0;  // a leg whose table ends after five lines
    Horse575 horse[6][16];

    Game575()
    {
        for (int leg = 1; leg <= 5; ++leg)
            for (int j = 1; j <= 15; ++j)
                horse[leg][j] =
                    j <= 12 ? Horse575{Horse575::Running, "Namn " + std::to_string(leg) + "-" + std::to_string(j),
                                       std::to_string(j)}
                            : Horse575{Horse575::None, "", ""};
    }
};

inline std::string line575(int j, const Horse575& h)
{
    char nr[8];
    std::snprintf(nr, sizeof nr, "%2d", j);
    switch (h.kind) {
    case Horse575::None:
        return "<span class=\"W\">" + std::string(nr) + "</span>";
    case Horse575::Scratched:
        return "<span class=\"R\">" + std::to_string(j) + " " + h.name + "</span>";
    case Horse575::Running:
        break;
    }
    char stake[8];
    std::snprintf(stake, sizeof stake, "%3s", h.stake.c_str());
    return "<span class=\"W\">" + std::string(nr) + " </span><span class=\"Y\">" + h.name +
           "</span><span class=\"C\">  1/" + stake + "</span>";
}

inline std::string game575(const Game575& g)
{
    std::string s = "Avd 1 Lopp\n";
    s += "<span class=\"B bgY\">" + g.huvud + "</span>\n";
    s += "<span class=\"B bgY\">575</span> 575 SVT Text <span class=\"B bgY\">" + g.rubrikSpan + "</span>\n";
    s += "Oms V5:" + std::string(14, ' ') + g.omsattning + "\n";
    for (int leg = 1; leg <= g.legs; ++leg) {
        s += "Lopp " + std::to_string(leg) + "\n";
        s += "<span class=\"W\">Nr Häst             Streck</span>\n";
        const int rows = leg == g.shortLeg ? 5 : 15;
        for (int j = 1; j <= rows; ++j)
            s += line575(j, g.horse[leg][j]) + "\n";
    }
    return s;
}

// The page: a head in which "V5" begins after character 10 (or at
// character v5At when that is given), the games, and the ranking part.
inline std::string page575(const std::vector<Game575>& games, int v5At = 0)
{
    std::string s = v5At > 0 ? std::string(static_cast<std::size_t>(v5At - 1), ' ') + "V5 spel\n"
                             : "<html><head><title>575</title></head><body><pre>\nDagens V5-spel\n";
    for (const Game575& g : games)
        s += game575(g);
    s += "Rankade hästar\n</pre></body></html>\n";
    return s;
}

// ---- pages 574 and 573: horse tables

struct Horse57x {
    std::string odds;  // characters 7..9 of the line
    std::string name;  // characters 11..32 of the line
};

inline std::string horseTable(const Horse57x (&h)[16])
{
    std::string s = "Nr         Häst              Odds Min-Max</span>\n";
    for (int j = 1; j <= 15; ++j) {
        char line[96];
        std::snprintf(line, sizeof line, "%2d    %3s %s", j, h[j].odds.c_str(), h[j].name.c_str());
        // Line 1 begins with the number; the others carry a tag first.
        s += (j == 1 ? std::string() : std::string("<span class=\"W\">")) + line + "</span>\n";
    }
    return s;
}

struct Page57x {
    std::string stamp = "lör 12 jan 10:15";
    std::string title = "Solvalla";
    std::string date = "lördag 12 januari";
    Horse57x horse[8][16];
    bool stakeTable = true;
    std::string stakeCell[8][16];  // the 7-character cells of the stake table, by line
    int shortLeg = 0;

    explicit Page57x(int legs)
    {
        for (int leg = 1; leg <= legs; ++leg)
            for (int j = 1; j <= 15; ++j) {
                horse[leg][j] =
                    j <= 10 ? Horse57x{std::to_string(j + 2), "Namn " + std::to_string(leg) + "-" + std::to_string(j)}
                            : Horse57x{"", ""};
                char cell[16];
                std::snprintf(cell, sizeof cell, "%2d %2d  ", j, j <= 10 ? j + leg : 0);
                stakeCell[leg][j] = j <= 10 ? cell : std::string(7, ' ');
            }
    }
};

inline std::string stakeLines(const Page57x& p, int fromLeg, int toLeg)
{
    std::string s;
    for (int j = 1; j <= 15; ++j) {
        std::string line;
        for (int leg = fromLeg; leg <= toLeg; ++leg)
            line += p.stakeCell[leg][j];
        s += "<span class=\"W\">" + line + "</span>\n";
    }
    return s;
}

inline std::string page574(const Page57x& p)
{
    std::string s = "<html><body><pre><span class=\"W\">574 SVT Text  " + p.stamp + "  </span>\n";
    s += "<span class=\"W\">V65-1 " + p.title + "   1</span><span class=\"B bgY\">" + p.date + "</span>\n";
    for (int leg = 1; leg <= 6; ++leg) {
        Horse57x table[16];
        for (int j = 1; j <= 15; ++j)
            table[j] = p.horse[leg][j];
        std::string t = horseTable(table);
        if (leg == p.shortLeg)
            t = t.substr(0, t.find("<span class=\"W\"> 6"));
        s += "<span class=\"B\">V65-" + std::to_string(leg) + "</span> " + t;
    }
    if (p.stakeTable) {
        s += "<span class=\"W\">Så här sitter strecken</span>\n";
        s += "<span class=\"W\">Avd 1  Avd 2  Avd 3  Avd 4  Avd 5  Avd 6</span>\n";
        s += stakeLines(p, 1, 6);
        s += "<span class=\"Y\">Rankade</span>\n";
    }
    s += "</pre></body></html>\n";
    return s;
}

inline std::string page573(const Page57x& p)
{
    std::string s = "<html><body><pre><span class=\"W\">573 SVT Text  " + p.stamp + "  </span>\n";
    s += "<span class=\"W\">V75-1 " + p.title + "   1</span><span class=\"B bgY\">" + p.date + "</span>\n";
    for (int leg = 1; leg <= 7; ++leg) {
        Horse57x table[16];
        for (int j = 1; j <= 15; ++j)
            table[j] = p.horse[leg][j];
        std::string t = horseTable(table);
        if (leg == p.shortLeg)
            t = t.substr(0, t.find("<span class=\"W\"> 6"));
        s += "<span class=\"B\">V75-" + std::to_string(leg) + "</span> " + t;
    }
    s += "</pre></body></html>\n";
    return s;
}

// Page 573 in the layout without odds: a heading whose text begins with
// blanks, then per leg the marker, two closing tags and sixteen lines.
inline std::string page573WithoutOdds(const Page57x& p)
{
    std::string s = "<html><body><pre><span class=\"W\">573 SVT Text  " + p.stamp + "  </span>\n";
    s += "<span class=\"B bgY\">    " + p.title + "1 V75 " + p.date + "</span>\n";
    for (int leg = 1; leg <= 7; ++leg) {
        s += "<span class=\"B\">V75-" + std::to_string(leg) + "</span> <span>Start</span> lista\n";
        s += "<span class=\"W\">Nr   Häst</span>\n";
        const int rows = leg == p.shortLeg ? 8 : 15;
        for (int j = 1; j <= rows; ++j) {
            char line[96];
            std::snprintf(line, sizeof line, "%2d    %s.", j, p.horse[leg][j].name.c_str());
            s += "<span class=\"W\">" + std::string(line) + "</span>\n";
        }
    }
    s += "</pre></body></html>\n";
    return s;
}

inline std::string page572(const Page57x& p)
{
    std::string s = "<html><body><pre>572 SVT Text\n";
    if (!p.stakeTable)
        return s + "Inga streck</pre></body></html>\n";
    s += "<span class=\"W\">Så här sitter strecken</span>\n";
    s += "<span class=\"W\">Avd 1  Avd 2  Avd 3</span>\n";
    s += stakeLines(p, 1, 3);
    s += "<span class=\"Y\">V75</span>\n";
    s += "<span class=\"W\">Avd 4  Avd 5  Avd 6  Avd 7</span>\n";
    s += stakeLines(p, 4, 7);
    s += "<span class=\"Y\">Slut</span></pre></body></html>\n";
    return s;
}

}  // namespace sitrel::test
