/*
 * Runs weston-debug in a child process, parses its listing into views ordered top first, and
 * answers questions about stacking and screen points from that list. Queries find a window's view
 * by title, so of two views with one title the upper is taken. The list is a snapshot that queries
 * never refresh, while widget geometry is read live, so a new one is needed after windows move or
 * restack.
 */
#include "Scene.h"

#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sitrel::test {

namespace {
// The spots tried on a widget, across and down.
constexpr int SpotsAcross = 12;

// What weston-debug prints of the scene graph.
std::string sceneGraphText()
{
    int out[2];
    // Both ends close on exec; dup2 clears that flag on its copy, so the program run keeps only
    // its standard output.
    if (pipe2(out, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, STDERR_FILENO);
        execlp("weston-debug", "weston-debug", "scene-graph", static_cast<char*>(nullptr));
        // Reached only if exec fails; _exit skips the exit handlers and stdio buffers copied from
        // the parent.
        _exit(127);
    }
    // While the parent holds this write end, the read loop would never meet the end of the output.
    close(out[1]);
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, std::size_t(n));
    close(out[0]);
    if (pid > 0)
        waitpid(pid, nullptr, 0);
    return text;
}

std::string titleOf(const QWidget* window)
{
    return (window->windowTitle().isEmpty() ? window->objectName() : window->windowTitle()).toStdString();
}

// The point of the window's own area within its surface: past the
// toolkit's decoration.
QPoint contentOffset(const QWidget* window)
{
    const QWindow* native = window->windowHandle();
    return native ? QPoint(native->frameMargins().left(), native->frameMargins().top()) : QPoint();
}
}  // namespace

Scene Scene::now()
{
    // A view of a top-level window reads
    //   View 2 (role xdg_toplevel, PID 1, surface ID 16, top-level window 'T' of p, 0x...):
    //           position: (481, 118) -> (1259, 710)
    // listed top first, layer by layer.
    Scene scene;
    const std::string text = sceneGraphText();
    const std::string mark = "top-level window '";
    std::size_t at = 0;
    while ((at = text.find(mark, at)) != std::string::npos) {
        const std::size_t start = at + mark.size();
        const std::size_t lineEnd = text.find('\n', start);
        // Searched backwards from the line's end, so a title that itself holds "' of " stays
        // whole.
        const std::size_t end = text.rfind("' of ", lineEnd);
        const std::size_t position = text.find("position: (", lineEnd);
        // Moved on before the checks, so a skipped entry is not found again.
        at = lineEnd;
        if (end == std::string::npos || end < start || position == std::string::npos)
            continue;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (std::sscanf(text.c_str() + position, "position: (%d, %d) -> (%d, %d)", &x1, &y1, &x2, &y2) != 4)
            continue;
        // QRect counts its bottom right corner as inside, hence the -1: 481 to 1259 gives a width
        // of 778.
        scene.m_views.push_back({text.substr(start, end - start), QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1))});
    }
    return scene;
}

const View* Scene::viewOf(const QWidget* window) const
{
    const std::string title = titleOf(window);
    for (const View& v : m_views)
        if (v.title == title)
            return &v;
    return nullptr;
}

bool Scene::above(const QWidget* upper, const QWidget* lower) const
{
    const View* u = viewOf(upper);
    const View* l = viewOf(lower);
    // Both point into the same vector, top first, so the lower address is the upper window.
    return u && l && u < l;
}

bool Scene::onTop(const QWidget* window) const { return !m_views.empty() && viewOf(window) == &m_views.front(); }

std::optional<QPoint> Scene::onScreen(const QWidget* widget, const QPoint& local) const
{
    const QWidget* window = widget->window();
    const View* v = viewOf(window);
    if (!v)
        return std::nullopt;
    return v->rect.topLeft() + contentOffset(window) + widget->mapTo(window, local);
}

std::optional<QPoint> Scene::spotOn(const QWidget* widget) const
{
    const View* mine = viewOf(widget->window());
    if (!mine)
        return std::nullopt;
    const QRect area = widget->rect().adjusted(2, 2, -2, -2);
    for (int down = 0; down < SpotsAcross; ++down)
        for (int across = 0; across < SpotsAcross; ++across) {
            // The middle of each grid cell: a width of 120 gives offsets 5, 15 and so on to 115.
            const QPoint local(area.left() + area.width() * (2 * across + 1) / (2 * SpotsAcross),
                               area.top() + area.height() * (2 * down + 1) / (2 * SpotsAcross));
            const QPoint p = *onScreen(widget, local);
            bool covered = !mine->rect.contains(p);
            // Only views listed before this one can cover it.
            for (const View* v = &m_views.front(); v < mine && !covered; ++v)
                covered = v->rect.contains(p);
            if (!covered)
                return p;
        }
    return std::nullopt;
}

std::string Scene::names() const
{
    std::string all;
    for (const View& v : m_views)
        all += (all.empty() ? "" : ", ") + ("\"" + v.title + "\"");
    return all.empty() ? "no window" : all;
}

}  // namespace sitrel::test
