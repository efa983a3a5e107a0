#include "platform/saves/RecoveryNotices.h"

#include "platform/saves/SaveHooks.h"
#include "platform/text/CodePage.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <string_view>

namespace sitrel::platform {

namespace {

thread_local LeftoverNoticeCatch* g_catch = nullptr;

// Whether the player has not yet been told of this copy in this run.
bool firstTelling(const std::string& folder, const std::string& copy)
{
    static std::mutex m;
    static std::set<std::string> told;
    std::lock_guard<std::mutex> lock(m);
    return told.insert(folder + "/" + copy).second;
}

// A name from a folder, a copy's header or a note as a box may quote it:
// cleaned like any text from outside (a path may be long; it is kept whole
// up to the longest a path can be).
std::string quoted(std::string_view name) { return boundedOutsideText(name, 4096); }

// A notice goes to a caller that catches them (each time it reads), or else
// once per copy and file in this run to the receiver.
void notify(const std::string& file, const std::string& copy, const std::string& text, bool halfWritten)
{
    if (g_catch) {
        g_catch->add(text, halfWritten);
        return;
    }
    if (firstTelling(file, copy) && saveHooks().notice)
        saveHooks().notice(text);
}

// How the player ends a notice that would come again at every start.
constexpr std::string_view HowToEnd = " Ta bort kopian när dess innehåll inte längre behövs, så nämns den inte mer.";

}  // namespace

LeftoverNoticeCatch::LeftoverNoticeCatch() : m_outer(g_catch) { g_catch = this; }

LeftoverNoticeCatch::~LeftoverNoticeCatch() { g_catch = m_outer; }

void LeftoverNoticeCatch::add(const std::string& text, bool halfWritten)
{
    // A copy beside the file and the data folder's note of it lead to one
    // copy, reached twice by one read: it is told of once.
    if (std::find(m_texts.begin(), m_texts.end(), text) != m_texts.end())
        return;
    m_texts.push_back(text);
    if (halfWritten)
        m_halfWritten.push_back(text);
}

void tellLeft(const std::string& folder, const std::string& copy, const std::string& file)
{
    notify(folder, copy,
           "Återställningskopian " + quoted(copy) + " i mappen " + quoted(folder) + " hör till filen " + quoted(file) +
               " men stämmer inte med filen som den är nu, så den har lämnats kvar orörd." + std::string(HowToEnd),
           false);
}

void tellOlderLeft(const std::string& folder, const std::string& copy)
{
    notify(folder, copy,
           "Återställningskopian " + quoted(folder + "/" + copy) +
               " är gjord av en äldre version av programmet och anger inte vilken fil den hör till, så den har "
               "lämnats kvar orörd." +
               std::string(HowToEnd),
           false);
}

void tellHalfWritten(const std::string& file, const std::string& copyPath)
{
    notify(file, copyPath,
           "Filen " + quoted(file) + " kan vara ofullständigt sparad. Dess tidigare innehåll finns kvar i " +
               "återställningskopian " + quoted(copyPath) + ".",
           true);
}

void tellUnreachable(const std::string& file, const std::string& folder, const std::string& copy)
{
    notify(file, folder + "/" + copy,
           "Filen " + quoted(file) + " kan vara ofullständigt sparad. Dess tidigare innehåll finns i " +
               "återställningskopian " + quoted(copy) + " i mappen " + quoted(folder) + ", som inte kan nås nu.",
           true);
}

void tellUntrusted(const std::string& file, const std::string& folder, const std::string& copy)
{
    notify(file, folder + "/" + copy,
           "Filen " + quoted(file) + " kan vara ofullständigt sparad. Dess tidigare innehåll finns i " +
               "återställningskopian " + quoted(copy) + " i mappen " + quoted(folder) +
               ", men kopian används inte, eftersom den inte längre är din ensam: andra kan öppna den, eller den har "
               "fått ett namn till. Se över filen och spara den igen, så nämns kopian inte mer.",
           true);
}

void tellRestored(const std::string& file, const std::string& copyPath)
{
    notify(file, copyPath,
           "Det senaste sparandet av filen " + quoted(file) + " avbröts. Filen har sitt tidigare innehåll.", false);
}

void tellCopyGone(const std::string& file, const std::string& folder, const std::string& copy)
{
    notify(file, folder + "/" + copy,
           "Filen " + quoted(file) + " kan vara ofullständigt sparad. Dess tidigare innehåll fanns i " +
               "återställningskopian " + quoted(copy) + " i mappen " + quoted(folder) +
               ", men kopian finns inte längre.",
           true);
}

}  // namespace sitrel::platform
