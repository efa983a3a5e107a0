/*
 * Turns the process's standard error into a pipe and keeps a record of windows and input focus
 * from the protocol lines that come through it. A detached thread cuts the stream into lines,
 * passes the protocol ones to the parser and writes the others to the old standard error. Requests
 * build the list of windows, events move the keyboard and the pointer. The queries read that same
 * record under one lock, so they answer from what the thread has parsed so far.
 */
#include "ProtocolLog.h"

#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace sitrel::test {

namespace {
constexpr const char* NoParent = "no parent";

// Entries are only appended, so a reused object id can stand in several of them; the last one is
// the current one.
struct Entry {
    unsigned id = 0;       // the xdg_toplevel's object id, reused once it is gone
    unsigned surface = 0;  // its wl_surface's
    ProtocolLog::Mapping mapping;
};

// Read by the log's thread as long as the process lives, through its end:
// never destroyed.
struct Log {
    // Guards all the fields below. The thread takes it for each line, the public queries for each
    // call; the helpers in between expect it held.
    std::mutex lock;
    std::vector<Entry> entries;
    // Joins two requests: get_toplevel names only the xdg_surface, and its wl_surface was named
    // earlier, in get_xdg_surface.
    std::map<unsigned, unsigned> surfaceOfXdgSurface;
    unsigned keyboard = 0;  // the surface with the keyboard, 0 for none
    unsigned pointer = 0;   // the surface under the pointer, 0 for none
    QPoint pointerAt;
};
Log& g_log = *new Log;

// The object id after `prefix` in the line ("xdg_toplevel@34" → 34), 0 if none.
unsigned idAfter(const std::string& line, const std::string& prefix, std::size_t from = 0)
{
    const std::size_t at = line.find(prefix, from);
    return at == std::string::npos ? 0u : unsigned(std::strtoul(line.c_str() + at + prefix.size(), nullptr, 10));
}

// Searches from the newest entry back, by the id field that `by` selects. The result points into
// the vector, so it holds only until the next entry is added or the lock is released.
const Entry* latest(unsigned id, unsigned Entry::*by)
{
    for (auto it = g_log.entries.rbegin(); it != g_log.entries.rend(); ++it)
        if ((*it).*by == id)
            return &*it;
    return nullptr;
}

// The two numbers after the text's n-th comma ("…, 219.00000000, 432.0…").
QPoint pointAfterComma(const std::string& line, int n)
{
    // Counting starts at the parenthesis. With n = 2, "enter(6, wl_surface@16, 219.00000000,
    // 432.00000000)" gives (219, 432); a motion has no surface argument, so it needs n = 1.
    std::size_t at = line.find('(');
    for (int i = 0; i < n && at != std::string::npos; ++i)
        at = line.find(',', at + 1);
    if (at == std::string::npos)
        return {};
    char* end = nullptr;
    const double x = std::strtod(line.c_str() + at + 1, &end);
    const double y = end && *end == ',' ? std::strtod(end + 1, nullptr) : 0.0;
    // The fraction is cut off, not rounded.
    return QPoint(int(x), int(y));
}

// A request the program sent, as libwayland writes it:
//   [4054103.592]  -> xdg_wm_base@17.get_xdg_surface(new id xdg_surface@33, wl_surface@32)
//   [4054103.640]  -> xdg_surface@33.get_toplevel(new id xdg_toplevel@34)
//   [4054103.640]  -> xdg_toplevel@34.set_parent(xdg_toplevel@19)
//   [4054103.670]  -> xdg_toplevel@34.set_title("Hämta startlistor till V5")
void takeRequest(const std::string& line)
{
    if (line.find(".get_xdg_surface(new id xdg_surface@") != std::string::npos) {
        // The sample line stores 33 → 32; a reused xdg_surface id overwrites its old pair.
        g_log.surfaceOfXdgSurface[idAfter(line, "new id xdg_surface@")] = idAfter(line, "wl_surface@");
        return;
    }
    if (line.find(".get_toplevel(new id xdg_toplevel@") != std::string::npos) {
        // With the samples this adds id 34 on surface 32. The title stays empty until set_title
        // comes.
        g_log.entries.push_back({idAfter(line, "new id xdg_toplevel@"),
                                 g_log.surfaceOfXdgSurface[idAfter(line, "-> xdg_surface@")],
                                 {"", NoParent}});
        return;
    }
    const unsigned id = idAfter(line, "-> xdg_toplevel@");
    auto* entry = const_cast<Entry*>(id ? latest(id, &Entry::id) : nullptr);
    if (!entry)
        return;
    if (const std::size_t at = line.find(".set_parent("); at != std::string::npos) {
        // The search starts at the request's name, since the line's first "xdg_toplevel@" is the
        // child itself. The parent's title is copied as it is now; a later change of it does not
        // show here.
        const Entry* parent = latest(idAfter(line, "xdg_toplevel@", at), &Entry::id);
        entry->mapping.parent = parent ? parent->mapping.title : NoParent;
    } else if (const std::size_t title = line.find(".set_title(\""); title != std::string::npos) {
        const std::size_t start = title + std::string(".set_title(\"").size();
        // Searched from the end, so a title that itself holds a quote and a parenthesis stays
        // whole.
        const std::size_t end = line.rfind("\")");
        if (end != std::string::npos && end >= start)
            entry->mapping.title = line.substr(start, end - start);
    }
}

// An event the compositor sent:
//   [4054218.609] wl_keyboard@7.leave(28, wl_surface@16)
//   [4054218.631] wl_keyboard@7.enter(29, wl_surface@32, array[0])
//   [4039467.278] wl_pointer@3.enter(6, wl_surface@16, 219.00000000, 432.00000000)
//   [4053695.442] wl_pointer@3.motion(2258911507, 292.00000000, 67.00000000)
void takeEvent(const std::string& line)
{
    if (line.find("wl_keyboard@") != std::string::npos) {
        if (line.find(".enter(") != std::string::npos)
            g_log.keyboard = idAfter(line, "wl_surface@");
        else if (line.find(".leave(") != std::string::npos)
            g_log.keyboard = 0;  // the surface may be gone already ("leave(34, nil)")
    } else if (line.find("wl_pointer@") != std::string::npos) {
        if (line.find(".enter(") != std::string::npos) {
            g_log.pointer = idAfter(line, "wl_surface@");
            g_log.pointerAt = pointAfterComma(line, 2);
        } else if (line.find(".leave(") != std::string::npos) {
            g_log.pointer = 0;
        } else if (line.find(".motion(") != std::string::npos) {
            // A motion names no surface: it belongs to the one entered last.
            g_log.pointerAt = pointAfterComma(line, 1);
        }
    }
}

void take(const std::string& line)
{
    std::lock_guard<std::mutex> hold(g_log.lock);
    // The arrow marks what the program sent; a line without it is taken as an event.
    if (line.find(" -> ") != std::string::npos)
        takeRequest(line);
    else
        takeEvent(line);
}

bool isProtocolLine(const std::string& line)
{
    return line.size() > 1 && line[0] == '[' && line.find('@') != std::string::npos;
}

std::optional<std::string> titleOfSurface(unsigned surface)
{
    // Surface 0 means none. A surface with no toplevel entry gives nullopt, a toplevel not yet
    // titled an empty string.
    const Entry* e = surface ? latest(surface, &Entry::surface) : nullptr;
    return e ? std::optional<std::string>(e->mapping.title) : std::nullopt;
}
}  // namespace

void ProtocolLog::start()
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return;
    // Copied before dup2 replaces the descriptor, or the way to the old standard error would be
    // lost. The minimum of 3 keeps the copy clear of the standard descriptors.
    const int stderrCopy = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    dup2(fds[1], STDERR_FILENO);
    close(fds[1]);
    setenv("WAYLAND_DEBUG", "client", 1);
    // Reads as long as the process lives; the rest of the standard error
    // goes where it went.
    std::thread([in = fds[0], out = stderrCopy] {
        std::string text;
        char buffer[65536];
        ssize_t n = 0;
        while ((n = read(in, buffer, sizeof buffer)) > 0) {
            text.append(buffer, std::size_t(n));
            std::size_t start = 0;
            for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
                const std::string line = text.substr(start, end - start);
                if (isProtocolLine(line))
                    take(line);
                else if (out >= 0)
                    (void)!write(out, text.data() + start, end - start + 1);
            }
            // Keeps the unfinished last line, so one split between two reads is parsed whole after
            // the next.
            text.erase(0, start);
        }
    }).detach();
}

std::vector<ProtocolLog::Mapping> ProtocolLog::mappings()
{
    std::lock_guard<std::mutex> hold(g_log.lock);
    std::vector<Mapping> all;
    for (const Entry& e : g_log.entries)
        all.push_back(e.mapping);
    return all;
}

std::optional<std::string> ProtocolLog::parentMappedWith(const std::string& title, std::size_t since)
{
    // Takes the lock inside mappings(), so it must not be held here: the mutex is not recursive.
    // With `since` = 2 the search begins at the third window, passing over earlier ones of the
    // same title.
    const std::vector<Mapping> all = mappings();
    for (std::size_t i = since; i < all.size(); ++i)
        if (all[i].title == title)
            return all[i].parent;
    return std::nullopt;
}

std::optional<std::string> ProtocolLog::withTheKeyboard()
{
    std::lock_guard<std::mutex> hold(g_log.lock);
    return titleOfSurface(g_log.keyboard);
}

std::optional<ProtocolLog::Pointer> ProtocolLog::pointer()
{
    std::lock_guard<std::mutex> hold(g_log.lock);
    const std::optional<std::string> title = titleOfSurface(g_log.pointer);
    if (!title)
        return std::nullopt;
    return Pointer{*title, g_log.pointerAt};
}

}  // namespace sitrel::test
