// Random sessions of the real program under the window manager, with another
// program's window beside it: a few hundred steps a seed, each drawn from
// what a player does with windows (open a window by its button, also from a
// window opened so; press a window, its caption or a blank spot, or the
// other program's; press a mark in the main window, or build the rows
// again; go back and forth between a window, a window opened from another
// and the main window; minimise and bring back a window; open a box,
// question, file dialog or modal window from any window that has one; answer
// it by key, by its button back or its caption; close a window). After every step the stacking, the window with the keyboard and
// the windows' states are read from the window manager and held against the
// rules the program keeps:
// - every modeless window lies above the main window;
// - a window opened from another in sight lies above that one (while it is
//   shown; one closed hands its windows to the main window);
// - a box or modal window lies above every window of the program, and under
//   another program's window that has the keyboard (pressed after it);
// - a key typed while another program has the keyboard goes there;
// - a box answered leaves the keyboard in the program, where a window of it
//   is in sight;
// - minimising a window takes along the windows it keeps and only those
//   (under openbox the whole program), and a modal window is never left
//   minimised;
// - the window with the keyboard lies on top of the program's windows, the
//   windows it keeps above it;
// - every window lies within the screen.
// The steps are ordered by the window manager's properties (WmView::settle),
// never by time. A failure names the seed and every step taken. The fixed
// seeds are below; SITREL_WM_SEEDS="1,2,3" plays more (SITREL_WM_STEPS sets
// the steps a seed).
#include "platform/windows/Controls.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Form.h"
#include "platform/windows/Poll.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "startlists/ATGsida.h"
#include "startlists/Datavisa.h"
#include "startlists/Markeraflerah.h"
#include "singlerows/ReducU.h"
#include "singlerows/Seenkelrad.h"
#include "singlerows/Slumpis.h"
#include "output/ATGfilin.h"
#include "output/Txtfil.h"
#include "app/Huvf.h"
#include "app/Program.h"
#include "support/MainWindowDriver.h"
#include "support/TestSupport.h"
#include "ProgramWindows.h"
#include "Spots.h"
#include "TenRandomRows.h"
#include "XDesktop.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace sitrel::test {
namespace {

using platform::Form;

constexpr unsigned EscapeKey = 0xff1b;  // XK_Escape
constexpr int StepsPerSeed = 250;
// Rows drawn by "Konstruera system" (a few seconds under load) before the
// player stops the build.
constexpr int DrawsBeforeThePlayerStops = 1'000'000;

QPoint centreOf(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }

std::string nameOf(const QWidget* w)
{
    const QString title = w->windowTitle();
    return (title.isEmpty() ? w->objectName() : title).toStdString();
}

// A button that opens modeless windows (those `opens` names as it stands).
struct Opening {
    std::string what;
    Form* from;
    platform::Button* button;
    std::function<std::vector<Form*>()> opens;
};

// A button that opens a box, a question, a file dialog or a modal window
// of the program's own, while `opensABox` holds.
struct BoxButton {
    std::string what;
    Form* from;
    platform::Button* button;
    std::function<bool()> opensABox = [] { return true; };
};

// A step that never ends (a wait of the program's with no end, a box no
// step answers) ends the test process with the seed and the steps taken,
// well before the test run's own timeout would end it without them.
class StepWatch {
public:
    explicit StepWatch(unsigned seed) : m_seed(seed), m_thread([this] { watch(); }) {}
    ~StepWatch()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    StepWatch(const StepWatch&) = delete;
    StepWatch& operator=(const StepWatch&) = delete;

    void stepped(const std::string& line)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
        m_changed.notify_all();
    }

private:
    static constexpr std::chrono::seconds Ceiling{120};

    void watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            const std::size_t before = m_lines.size();
            if (m_changed.wait_for(lock, Ceiling, [&] { return m_stop || m_lines.size() != before; }))
                continue;
            std::fprintf(stderr, "seed %u: no step ended for %lld s; the steps taken:\n", m_seed,
                         static_cast<long long>(Ceiling.count()));
            for (const std::string& line : m_lines)
                std::fprintf(stderr, "%s\n", line.c_str());
            std::fflush(stderr);
            std::abort();
        }
    }

    const unsigned m_seed;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
    bool m_stop = false;
    std::thread m_thread;  // last: starts once the rest is made
};

class Session : public QObject {
public:
    Session(WmView& view, OtherProgram& other, unsigned seed, int steps)
        : m_view(view), m_other(other), m_rng(seed), m_seed(seed), m_total(steps)
    {
        Form* main = V65x;
        m_openings = {
            {"Startlistor", main, V65x->Button31,
             [] {
                 std::vector<Form*> v;
                 if (VisaStartruta == 1)
                     v.push_back(ATGBrowser);
                 v.push_back(Data);
                 return v;
             }},
            {"Smart reducering", main, V65x->Bereknaerader, [] { return std::vector<Form*>{ReduceraF}; }},
            {"Textfil", main, V65x->Button11, [] { return std::vector<Form*>{Textfil}; }},
            {"Spara ATG-fil", main, V65x->LATGfil, [] { return std::vector<Form*>{ATGFilform}; }},
            {"Se raderna", ReduceraF, ReduceraF->Button5,
             [] { return EnkelraderFinns == 1 ? std::vector<Form*>{Seenkelrader} : std::vector<Form*>{}; }},
            {"Gruppmarkering", Data, Data->Button21, [] { return std::vector<Form*>{Markeraflerah}; }},
            {"Hur gör man?", Data, Data->Button25, [] { return std::vector<Form*>{ATGBrowser}; }},
        };
        m_boxes = {
            {"rankens 0", main, V65x->Button10},
            {"listans 0", main, V65x->Button7},
            {"Hämta system", main, V65x->Button8},
            {"Spara system", main, V65x->Button9},
            {"rankens 0 från Startlistor", Data, Data->Button22},
            // Nothing is copied: the page is refused in a box.
            {"Läs in startlistor", Data, Data->Button23},
            {"Se raderna", ReduceraF, ReduceraF->Button5, [] { return EnkelraderFinns != 1; }},
            {"Minska antalet kuponger", ReduceraF, ReduceraF->Minskakn,
             [] { return !ReduceraF->RBSkillnad[1]->isChecked(); }},
            {"R-kod", ReduceraF, ReduceraF->Button7},
            {"Hämta", Textfil, Textfil->Button2},
            {"Spara", Textfil, Textfil->Spara},
            {"Info", Textfil, Textfil->Button7},
            // No bank code: a box; else the file dialog.
            {"Spara filen", ATGFilform, ATGFilform->Button1},
        };
        // "Hämta startlistor till V5", "Gruppmarkering" and "Enkelrader"
        // open no box.
        qApp->installEventFilter(this);
    }
    ~Session() override { qApp->removeEventFilter(this); }

    // Plays the steps; the first rule broken, with the seed and the steps
    // taken, or nothing.
    std::string play()
    {
        check("the start");
        while (m_done < m_total && m_failure.empty())
            step();
        return m_failure;
    }

protected:
    // A modal window shown: the session goes on inside its own event loop.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && w->isModal() &&
                std::find(m_boxesSeen.begin(), m_boxesSeen.end(), w) == m_boxesSeen.end()) {
                m_boxesSeen.emplace_back(w);
                QPointer<QWidget> box(w);
                QTimer::singleShot(0, w, [this, box] { inBox(box); });
            }
        }
        return false;
    }

private:
    enum class Kind {
        OpenWindow,
        PressProgram,
        PressMark,
        BackAndForth,
        PressOther,
        Minimise,
        Restore,
        OpenBox,
        Answer,
        Close
    };

    void inBox(const QPointer<QWidget>& box)
    {
        m_view.waitUntil([&] { return !box || (box->isVisible() && m_view.state(xid(box)).managed); });
        if (box) {
            log("  " + nameOf(box) + " opens");
            check("a box opened");
        }
        while (box && box->isVisible() && m_done < m_total && m_failure.empty())
            step();
        // The session ends here: the box goes, so that every loop unwinds.
        if (box && box->isVisible()) {
            if (auto* dialog = qobject_cast<QDialog*>(box.data()))
                dialog->reject();
            else
                box->close();
            m_view.settle();
        }
        std::erase_if(m_boxesSeen, [&](const QPointer<QWidget>& p) { return p.isNull() || p == box; });
    }

    QWidget* runningBox() const { return QApplication::activeModalWidget(); }

    void step()
    {
        platform::setStopAtPollForTests(0);
        ++m_done;
        const bool box = runningBox() != nullptr;
        // Weights of the kinds of step, with and without a box running.
        const std::vector<std::pair<Kind, int>> kinds =
            box ? std::vector<std::pair<Kind, int>>{{Kind::PressProgram, 30}, {Kind::PressOther, 20},
                                                    {Kind::Minimise, 8},      {Kind::Restore, 10},
                                                    {Kind::Answer, 25},       {Kind::Close, 4}}
                : std::vector<std::pair<Kind, int>>{
                      {Kind::OpenWindow, 20},   {Kind::PressProgram, 20}, {Kind::PressMark, 10},
                      {Kind::BackAndForth, 16}, {Kind::PressOther, 8},    {Kind::Minimise, 8},
                      {Kind::Restore, 10},      {Kind::OpenBox, 12},      {Kind::Close, 8}};
        for (int attempt = 0; attempt < 20; ++attempt) {
            int total = 0;
            for (const auto& k : kinds)
                total += k.second;
            int draw = std::uniform_int_distribution<int>(0, total - 1)(m_rng);
            Kind kind = kinds.front().first;
            for (const auto& k : kinds) {
                if (draw < k.second) {
                    kind = k.first;
                    break;
                }
                draw -= k.second;
            }
            std::string what;
            if (!perform(kind, what))
                continue;
            log(what);
            afterStep(what);
            return;
        }
        log("(nothing to do)");
    }

    bool perform(Kind kind, std::string& what)
    {
        switch (kind) {
        case Kind::OpenWindow:
            return openWindow(what);
        case Kind::PressProgram:
            return pressProgram(what);
        case Kind::PressMark:
            return pressMark(what);
        case Kind::BackAndForth:
            return backAndForth(what);
        case Kind::PressOther:
            return pressOther(what);
        case Kind::Minimise:
            return minimise(what);
        case Kind::Restore:
            return restore(what);
        case Kind::OpenBox:
            return openBox(what);
        case Kind::Answer:
            return answer(what);
        case Kind::Close:
            return closeWindow(what);
        }
        return false;
    }

    template <typename T>
    const T& any(const std::vector<T>& v)
    {
        return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(m_rng)];
    }

    bool iconic(const QWidget* w) const { return m_view.state(xid(w)).iconic; }
    bool anyInSight() const
    {
        const std::vector<QWidget*> windows = programWindows();
        return std::any_of(windows.begin(), windows.end(), [this](const QWidget* w) { return !iconic(w); });
    }
    bool ofTheProgram(unsigned id) const
    {
        const std::vector<QWidget*> windows = programWindows();
        return std::any_of(windows.begin(), windows.end(), [id](const QWidget* w) { return xid(w) == id; });
    }
    bool shown(const QWidget* w) const { return w && w->isVisible() && m_view.indexOf(w) >= 0; }

    // The program's windows the window manager shows (minimised ones too).
    std::vector<QWidget*> programWindows() const
    {
        std::vector<QWidget*> v;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (shown(w))
                v.push_back(w);
        return v;
    }

    std::vector<Form*> modelessForms() const
    {
        std::vector<Form*> v;
        for (QWidget* w : programWindows())
            if (auto* f = qobject_cast<Form*>(w); f && f != V65x && !f->isModal())
                v.push_back(f);
        return v;
    }

    // The button pressed where the player sees it: its window's caption
    // pressed first where something covers it.
    bool reach(Form* from, QWidget* button, std::string& what)
    {
        if (!shown(from) || iconic(from) || !button->isVisible() || !button->isEnabled())
            return false;
        if (!m_view.uncovered(xid(from)).contains(centreOf(button))) {
            if (m_lastPressed == from)
                return false;  // a second press on a caption would be a double one
            const std::optional<QPoint> caption = captionSpot(m_view, xid(from), &m_rng);
            if (!caption)
                return false;
            what += "caption of " + nameOf(from) + ", then ";
            used(from);
            m_view.click(*caption);
            if (!m_view.uncovered(xid(from)).contains(centreOf(button)) || runningBox())
                return false;
        }
        m_lastPressed = from;
        used(from);
        return true;
    }

    // A window the player presses is one used, as the program counts it
    // (it becomes active), whatever window has the keyboard after the step.
    void used(QWidget* w)
    {
        auto* f = qobject_cast<Form*>(w);
        if (!f || f == V65x || f->isModal() || runningBox())
            return;
        std::erase(m_used, f);
        m_used.push_back(f);
    }

    bool openWindow(std::string& what)
    {
        // A button of a window in sight (the main window's, or one of a
        // window opened from it).
        std::vector<Opening> reachable;
        for (const Opening& o : m_openings)
            if (shown(o.from) && !iconic(o.from))
                reachable.push_back(o);
        if (reachable.empty())
            return false;
        return open(any(reachable), what);
    }

    bool open(const Opening& o, std::string& what)
    {
        if (!reach(o.from, o.button, what))
            return false;
        const std::vector<Form*> opens = o.opens();
        std::vector<Form*> fresh;
        for (Form* f : opens)
            if (!shown(f))
                fresh.push_back(f);
        what += "button \"" + o.what + "\" of " + nameOf(o.from);
        m_view.click(centreOf(o.button));
        for (Form* f : fresh) {
            // Opened from a modeless window in sight, it is kept by that one,
            // but never by a window it keeps; a window shown already keeps
            // its keeper.
            const Form* by = o.from == V65x || iconic(o.from) ? nullptr : o.from;
            for (const Form* g = by; g; g = openerOf(g))
                if (g == f) {
                    by = nullptr;
                    break;
                }
            m_openedBy[f] = by;
        }
        return true;
    }

    bool pressProgram(std::string& what)
    {
        std::vector<QWidget*> candidates;
        for (QWidget* w : programWindows())
            if (!iconic(w))
                candidates.push_back(w);
        if (candidates.empty())
            return false;
        // The main window, the one the player works in, takes a third of the
        // presses, and the windows opened from other windows (the ones a
        // player goes back and forth between) another third.
        std::vector<QWidget*> nested;
        for (QWidget* c : candidates)
            if (auto* f = qobject_cast<Form*>(c); f && f != V65x && !f->isModal() && keeperOf(f) != V65x)
                nested.push_back(c);
        QWidget* w = any(candidates);
        const int draw = std::uniform_int_distribution<int>(0, 2)(m_rng);
        if (draw == 0 && std::find(candidates.begin(), candidates.end(), V65x) != candidates.end())
            w = V65x;
        else if (draw == 1 && !nested.empty())
            w = any(nested);
        return press(w, what);
    }

    // A press on the window, on its caption or a blank spot.
    // Where the spot drawn is not to be had, the other kind is tried if the
    // press must happen.
    bool press(QWidget* w, std::string& what, bool must = false)
    {
        const bool form = qobject_cast<Form*>(w) != nullptr;
        bool caption = !form || std::uniform_int_distribution<int>(0, 2)(m_rng) == 0;
        const auto spot = [&](bool onCaption) {
            if (onCaption)
                return m_lastPressed != w ? captionSpot(m_view, xid(w), &m_rng) : std::nullopt;
            return blankSpot(m_view, w, &m_rng);
        };
        std::optional<QPoint> at = spot(caption);
        if (!at && must && form) {
            caption = !caption;
            at = spot(caption);
        }
        if (!at)
            return false;
        what = std::string(caption ? "caption" : "blank spot") + " of " + nameOf(w);
        m_lastPressed = w;
        used(w);
        m_view.click(*at);
        return true;
    }

    // The player goes back and forth between windows: a window, then a
    // window opened from another one (opened first where none is), then the
    // main window: the window used last is then one opened from another, its
    // opener used before the first window.
    bool backAndForth(std::string& what)
    {
        if (!shown(V65x) || iconic(V65x))
            return false;
        const auto nested = [this] {
            std::vector<Form*> v;
            for (Form* f : modelessForms())
                if (!iconic(f) && keeperOf(f) != V65x && !f->stayOnTop())
                    v.push_back(f);
            return v;
        };
        // Each press is a step of its own, checked; the last is this one's.
        bool pressed = false;
        what = "(back and forth ends)";
        // None open: one opened first, from a window in sight, which is
        // opened first from the main window where none is.
        for (int level = 0; level < 2 && nested().empty(); ++level) {
            const auto opensNested = [this](const Opening& o) {
                return o.from != V65x && !o.opens().empty() && !o.opens().front()->stayOnTop();
            };
            std::vector<Opening> next;
            for (const Opening& o : m_openings)
                if (opensNested(o) && shown(o.from) && !iconic(o.from))
                    next.push_back(o);
            if (next.empty())
                for (const Opening& o : m_openings)
                    if (o.from == V65x && std::any_of(m_openings.begin(), m_openings.end(), [&](const Opening& n) {
                            const std::vector<Form*> opens = o.opens();
                            return opensNested(n) && std::find(opens.begin(), opens.end(), n.from) != opens.end();
                        }))
                        next.push_back(o);
            if (next.empty())
                return pressed;
            const Opening& o = any(next);
            std::string part;
            if (!m_view.uncovered(xid(o.from)).contains(centreOf(o.button)))
                for (Form* f : modelessForms())
                    if (f->stayOnTop() && !iconic(f) && m_view.frameOf(xid(f)).contains(centreOf(o.button))) {
                        // The instructions window over the button: the
                        // player closes it first.
                        part = "close " + nameOf(f);
                        m_lastPressed = nullptr;
                        m_view.close(xid(f));
                        pressed = true;
                        log(part);
                        afterStep(part);
                        if (!m_failure.empty() || runningBox())
                            return true;
                        part.clear();
                    }
            if (!open(o, part))
                return pressed;
            pressed = true;
            log(part);
            afterStep(part);
            if (!m_failure.empty() || runningBox())
                return true;
        }
        if (nested().empty())
            return pressed;
        Form* opened = any(nested());
        const auto others = [&] {
            std::vector<Form*> v;
            for (Form* f : modelessForms())
                if (!iconic(f) && f != opened && !keeps(f, opened) && !keeps(opened, f))
                    v.push_back(f);
            return v;
        };
        if (others().empty()) {
            // A window of the main window's opened to go to.
            std::vector<Opening> fromMain;
            for (const Opening& o : m_openings) {
                const std::vector<Form*> opens = o.opens();
                if (o.from == V65x && !opens.empty() &&
                    std::none_of(opens.begin(), opens.end(), [this](const Form* f) { return shown(f); }))
                    fromMain.push_back(o);
            }
            std::string part;
            if (fromMain.empty() || !open(any(fromMain), part))
                return pressed;
            pressed = true;
            log(part);
            afterStep(part);
            if (!m_failure.empty() || runningBox() || others().empty() || iconic(opened))
                return true;
        }
        for (QWidget* w : {static_cast<QWidget*>(any(others())), static_cast<QWidget*>(opened)}) {
            std::string part;
            if (!press(w, part, true))
                return pressed;
            pressed = true;
            log(part);
            afterStep(part);
            if (!m_failure.empty() || runningBox())
                return true;
        }
        if (!press(V65x, what, true))
            what = "(back and forth ends)";
        return true;
    }

    // A mark pressed in the main window (a start number put in a group or
    // taken out of it, which may drop the system built and so close
    // "Enkelrader"), or now and then the system's rows built again in
    // "Smart reducering" where it is open.
    bool pressMark(std::string& what)
    {
        if (shown(ReduceraF) && std::uniform_int_distribution<int>(0, 3)(m_rng) == 0) {
            if (!reach(ReduceraF, ReduceraF->Konstrueraknapp, what))
                return false;
            what += "button \"Konstruera\" of " + nameOf(ReduceraF);
            // The builder draws rows until it has the rows asked for or the
            // player presses to stop ("Avbryt" is shown): with the marks
            // pressed since, the rows may never be had. The player stops a
            // build that draws long (the next step takes the stop back).
            platform::setStopAtPollForTests(DrawsBeforeThePlayerStops);
            m_view.click(centreOf(ReduceraF->Konstrueraknapp));
            return true;
        }
        if (!shown(V65x) || iconic(V65x))
            return false;
        // A mark the player sees, the first numbers mostly (a leg's
        // favourites); where other windows cover them all, one reached
        // through the main window's caption.
        const int highest = std::uniform_int_distribution<int>(0, 3)(m_rng) == 0 ? 15 : 6;
        const QRegion seen = m_view.uncovered(xid(V65x));
        struct Mark {
            int leg, group, nr;
        };
        std::vector<Mark> inSight, all;
        for (int leg = 1; leg <= 5; ++leg)
            for (int group = 1; group <= 4; ++group)
                for (int nr = 1; nr <= highest; ++nr)
                    if (QWidget* cell = V65x->R[leg][group][nr]; cell && cell->isVisible()) {
                        all.push_back({leg, group, nr});
                        if (seen.contains(centreOf(cell)))
                            inSight.push_back({leg, group, nr});
                    }
        if (all.empty())
            return false;
        const Mark m = any(inSight.empty() ? all : inSight);
        QWidget* cell = V65x->R[m.leg][m.group][m.nr];
        if (!reach(V65x, cell, what))
            return false;
        what += "mark " + std::string(1, char('A' + m.group - 1)) + std::to_string(m.nr) + " of leg " +
                std::to_string(m.leg);
        m_view.click(centreOf(cell));
        return true;
    }

    bool pressOther(std::string& what)
    {
        if (m_view.state(m_other.id()).iconic)
            return false;
        const std::optional<QPoint> at = seenSpot(m_view, m_other.id(), &m_rng);
        if (!at)
            return false;
        what = "the other program";
        m_lastPressed = nullptr;
        m_view.click(*at);
        return true;
    }

    bool minimise(std::string& what)
    {
        std::vector<unsigned> candidates;
        for (QWidget* w : programWindows())
            if (!iconic(w))
                candidates.push_back(xid(w));
        if (!m_view.state(m_other.id()).iconic)
            candidates.push_back(m_other.id());
        if (candidates.empty())
            return false;
        const unsigned id = any(candidates);
        what = "minimise " + nameOfId(id);
        std::map<unsigned, bool> before;
        for (unsigned w : m_view.stacking())
            before[w] = m_view.state(w).iconic;
        m_view.minimise(id);
        // Minimising a window takes along the windows it keeps (under
        // openbox, the windows that keep it too, and so every window of the
        // program) and leaves every other as it was; a modal window comes
        // back at once.
        const QWidget* box = runningBox();
        // (The program brings it back once it has taken in what the window
        // manager did, which on a busy machine may be after the view has
        // seen a quiet round.)
        if (box && xid(box) == id)
            m_view.waitUntil([&] { return !iconic(box); });
        const bool wholeProgram = capabilities().minimisesTheParentWithATransient && ofTheProgram(id);
        const auto goesAlong = [&](unsigned w) {
            if (!ofTheProgram(w) || !ofTheProgram(id))
                return false;
            if (wholeProgram)
                return true;
            for (Form* f : modelessForms())
                if (xid(f) == w)
                    return id == xid(V65x) || keeps(formOfId(id), f);
            return false;
        };
        // What goes along goes (the program takes along what the window
        // manager leaves, a look after the window manager's change); a box
        // comes back at once.
        const auto mustGo = [&](unsigned w) {
            const std::vector<Form*> forms = modelessForms();
            return w != id && before.count(w) && !before[w] && goesAlong(w) && m_view.state(id).iconic &&
                   std::any_of(forms.begin(), forms.end(), [w](const Form* f) { return xid(f) == w; });
        };
        if (!box || xid(box) != id)
            m_view.waitUntil([&] {
                for (unsigned w : m_view.stacking())
                    if (mustGo(w) && !m_view.state(w).iconic)
                        return false;
                return true;
            });
        for (unsigned w : m_view.stacking()) {
            const bool now = m_view.state(w).iconic;
            if (w == id && box && xid(box) == id && now)
                fail(what, "the modal window stays minimised");
            if (w != id && before.count(w) && before[w] != now && !(now && goesAlong(w)))
                fail(what, nameOfId(w) + (now ? " was minimised with it" : " came back with it"));
            if (!now && mustGo(w))
                fail(what, nameOfId(w) + " stayed in sight");
        }
        m_lastPressed = nullptr;
        return true;
    }

    bool restore(std::string& what)
    {
        std::vector<unsigned> candidates;
        for (unsigned w : m_view.stacking())
            if (m_view.state(w).iconic)
                candidates.push_back(w);
        if (candidates.empty())
            return false;
        const unsigned id = any(candidates);
        what = "bring back " + nameOfId(id);
        m_lastPressed = nullptr;
        std::vector<Form*> minimised;
        for (Form* f : modelessForms())
            if (xid(f) != id && iconic(f))
                minimised.push_back(f);
        m_view.restore(id);
        // Those mutter brought back with it, where it left them under their
        // keeper in the server's order (its rule: the capability's).
        if (capabilities().stacksWindowsBroughtBackWithTheWindowUnderTheirKeeper)
            for (Form* f : minimised)
                if (!iconic(f))
                    m_leftUnder.insert(f);
        return true;
    }

    bool openBox(std::string& what)
    {
        // A button of a window in sight that opens a box as things stand.
        std::vector<BoxButton> reachable;
        for (const BoxButton& b : m_boxes)
            if (shown(b.from) && !iconic(b.from) && b.opensABox())
                reachable.push_back(b);
        if (reachable.empty())
            return false;
        const BoxButton& b = any(reachable);
        if (!reach(b.from, b.button, what))
            return false;
        what += "button \"" + b.what + "\" of " + nameOf(b.from);
        log(what + " …");
        m_view.click(centreOf(b.button));
        what = "  (" + b.what + " done)";
        return true;
    }

    bool answer(std::string& what)
    {
        QWidget* box = runningBox();
        if (!box)
            return false;
        const bool otherHasIt = m_view.activeWindow() == m_other.id();
        const int keys = m_other.keysTyped();
        m_lastPressed = nullptr;
        // A modal window of the program's own is left by its button back
        // ("Återgå", "Tillbaka") or closed by its caption; a box by Escape.
        auto* form = qobject_cast<Form*>(box);
        auto* back = form ? form->findChild<platform::Button*>(QStringLiteral("Button1")) : nullptr;
        if (form && !otherHasIt) {
            const bool byButton = back && back->isVisible() && m_view.uncovered(xid(form)).contains(centreOf(back)) &&
                                  std::uniform_int_distribution<int>(0, 1)(m_rng) == 0;
            what =
                byButton ? "button \"" + back->text().toStdString() + "\" of " + nameOf(form) : "close " + nameOf(form);
            if (byButton)
                m_view.click(centreOf(back));
            else
                m_view.close(xid(form));
        } else {
            what = "Escape" + std::string(otherHasIt ? " (the other program has the keyboard)" : "");
            m_view.key({}, EscapeKey);
        }
        if (otherHasIt) {
            if (m_other.keysTyped() != keys + 1)
                fail(what, "the key did not reach the other program");
            if (!box->isVisible())
                fail(what, "the key reached the box");
        } else if (!runningBox() && anyInSight() &&
                   !m_view.waitUntil([&] { return ofTheProgram(m_view.activeWindow()); })) {
            // Answered: the keyboard stays in the program where a window of
            // it is in sight, also where the other program was pressed while
            // the box ran.
            fail(what, "the keyboard left the program as the player answered the box");
        }
        return true;
    }

    bool closeWindow(std::string& what)
    {
        std::vector<Form*> candidates;
        for (Form* f : modelessForms())
            if (!iconic(f))
                candidates.push_back(f);
        if (candidates.empty())
            return false;
        Form* f = any(candidates);
        what = "close " + nameOf(f);
        m_lastPressed = nullptr;
        m_view.close(xid(f));
        return true;
    }

    void afterStep(const std::string& what)
    {
        // A keeper closed has handed its windows to the main window for good.
        for (auto& [f, by] : m_openedBy)
            if (by && !shown(by))
                by = nullptr;
        // The window used last, as the player sees it: the modeless window
        // with the keyboard after the step.
        const unsigned active = m_view.activeWindow();
        // A window brought back under its keeper goes where the rules keep
        // it once it has the keyboard, or is minimised or closed.
        std::erase_if(m_leftUnder, [&](const QWidget* w) { return !shown(w) || iconic(w) || xid(w) == active; });
        for (Form* f : modelessForms())
            if (xid(f) == active) {
                std::erase(m_used, f);
                m_used.push_back(f);
            }
        check(what);
    }

    const Form* openerOf(const Form* f) const
    {
        const auto at = m_openedBy.find(f);
        return at == m_openedBy.end() ? nullptr : at->second;
    }

    // The window that keeps the modeless one above itself: the window in
    // sight it was opened from, while that one is shown (a keeper closed
    // hands its windows to the main window), else the main window.
    const QWidget* keeperOf(const Form* f) const
    {
        const Form* o = openerOf(f);
        if (o && shown(o))
            return o;
        return V65x;
    }

    const QWidget* formOfId(unsigned id) const
    {
        for (QWidget* w : programWindows())
            if (xid(w) == id)
                return w;
        return nullptr;
    }

    // Whether the window keeps `f` above itself, in turn.
    bool keeps(const QWidget* keeper, const Form* f) const
    {
        for (const QWidget* k = keeperOf(f); k; k = k == V65x ? nullptr : keeperOf(static_cast<const Form*>(k)))
            if (k == keeper)
                return true;
        return false;
    }

    std::string nameOfId(unsigned id) const
    {
        if (id == m_other.id())
            return "the other program";
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->testAttribute(Qt::WA_WState_Created) && xid(w) == id)
                return nameOf(w);
        return "?";
    }

    void check(const std::string& after)
    {
        if (!m_failure.empty())
            return;
        const std::vector<unsigned> all = m_view.stacking();
        std::map<unsigned, WmState> states;
        for (unsigned w : all)
            states[w] = m_view.state(w);
        const auto place = [&](const QWidget* w) {
            const auto at = std::find(all.begin(), all.end(), xid(w));
            return at == all.end() ? -1 : int(at - all.begin());
        };
        const auto placeId = [&](unsigned id) {
            const auto at = std::find(all.begin(), all.end(), id);
            return at == all.end() ? -1 : int(at - all.begin());
        };
        const auto down = [&](const QWidget* w) { return states[xid(w)].iconic; };
        std::vector<QWidget*> program;
        for (QWidget* w : programWindows())
            if (!down(w))
                program.push_back(w);
        QWidget* box = runningBox();
        const auto isModal = [&](const QWidget* w) { return w->isModal(); };
        const QWidget* main = V65x;
        const bool mainUp = shown(main) && !down(main);

        // Every window within the screen, and no modal window minimised.
        const QRect screen(0, 0, XDesktop::ScreenWidth, XDesktop::ScreenHeight);
        for (QWidget* w : program) {
            const QRect frame = m_view.frameOf(xid(w));
            if (!screen.contains(frame))
                return fail(after, nameOf(w) + " reaches out of the screen: " + std::to_string(frame.x()) + "," +
                                       std::to_string(frame.y()) + " " + std::to_string(frame.width()) + "x" +
                                       std::to_string(frame.height()));
        }
        for (QWidget* w : programWindows())
            if (isModal(w) && down(w))
                return fail(after, "the modal window " + nameOf(w) + " is left minimised");

        for (QWidget* w : program) {
            auto* f = qobject_cast<Form*>(w);
            if (!f || f == main || isModal(f) || m_leftUnder.count(f))
                continue;
            // Every modeless window above the main window.
            if (mainUp && place(f) < place(main))
                return fail(after, nameOf(f) + " lies under the main window");
            // A window opened from another above it.
            const QWidget* k = keeperOf(f);
            if (k != main && place(f) < place(k))
                return fail(after, nameOf(f) + " lies under " + nameOf(k) + ", which opened it");
        }

        // A box above every window of the program, and above another
        // program's window where the box has the keyboard. (Whether a box
        // opened while the other program has the keyboard lies over that
        // one's window is the window manager's rule for a window mapped
        // without the keyboard: openbox, xfwm4 and icewm put it on top.)
        if (box) {
            for (QWidget* w : program)
                if (w != box && !isModal(w) && place(w) > place(box))
                    return fail(after, "the box " + nameOf(box) + " lies under " + nameOf(w));
            const unsigned active = m_view.activeWindow();
            const bool otherUp = !states[m_other.id()].iconic;
            if (otherUp && active == xid(box) && placeId(m_other.id()) > place(box))
                return fail(after, "the box has the keyboard under the other program");
            return;
        }

        // The window with the keyboard on top of the program's windows but
        // those it keeps and those that stay on top.
        const auto onTopBut = [&](const QWidget* top, const char* rule) {
            for (QWidget* w : program) {
                auto* f = qobject_cast<Form*>(w);
                if (w == top || states[xid(w)].above || (f && f != main && keeps(top, f)))
                    continue;
                if (place(w) > place(top))
                    return fail(after, std::string(rule) + ": " + nameOf(top) + " lies under " + nameOf(w));
            }
        };
        const unsigned active = m_view.activeWindow();
        for (QWidget* w : program)
            if (xid(w) == active) {
                onTopBut(w, "the window with the keyboard");
                if (!m_failure.empty())
                    return;
            }
    }

    void fail(const std::string& after, const std::string& rule)
    {
        if (!m_failure.empty())
            return;
        std::ostringstream s;
        s << "step " << m_done << " (" << after << "): " << rule << "\n";
        // The last steps on one line first: a log cut short after a few
        // lines still shows how the session came there.
        constexpr std::size_t LastSteps = 12;
        s << "last steps:";
        for (std::size_t i = m_log.size() > LastSteps ? m_log.size() - LastSteps : 0; i < m_log.size(); ++i)
            s << " " << m_log[i] << (i + 1 < m_log.size() ? " ·" : "");
        s << "\n" << m_view.describe() << "\nsteps:\n";
        for (const std::string& line : m_log)
            s << "  " << line << "\n";
        m_failure = s.str();
    }

    void log(const std::string& what)
    {
        m_log.push_back(std::to_string(m_done) + ". " + what);
        m_watch.stepped(m_log.back());
    }

    WmView& m_view;
    OtherProgram& m_other;
    std::mt19937 m_rng;
    unsigned m_seed;
    int m_total;
    int m_done = 0;
    std::vector<Opening> m_openings;
    std::vector<BoxButton> m_boxes;
    std::map<const Form*, const Form*> m_openedBy;
    std::vector<QPointer<Form>> m_used;
    std::vector<QPointer<QWidget>> m_boxesSeen;
    std::set<const QWidget*> m_leftUnder;  // brought back with another, under their keeper (mutter)
    const QWidget* m_lastPressed = nullptr;
    std::vector<std::string> m_log;
    std::string m_failure;
    StepWatch m_watch{m_seed};
};

// The program started with a system of single rows built, "Reducera" closed
// again, and another program's window at the screen's right.
struct RandomSessionBase {
    WmView view;
    std::optional<OtherProgram> other;

    void start()
    {
        startProgram();
        ASSERT_NE(V65x, nullptr);
        platform::clearScript();
        platform::clearDialogLog();
        backToTheMainWindowAlone(view);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        other.emplace(QRect(XDesktop::ScreenWidth - 420, 60, 400, 320));
        ASSERT_TRUE(view.waitUntil([&] { return view.state(other->id()).managed; })) << view.describe();
        view.click(V65x->geometry().topLeft() + QPoint(6, 300));
        ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(V65x); })) << view.describe();
        platform::setStopAtPollForTests(0);
        // (A press on a mark already set takes it away: an earlier test of
        // the process may have set these.)
        for (int L = 1; L <= 5; ++L)
            for (int n = 1; n <= 4; ++n)
                if (Rank[L].Grupp(n) != 1)
                    pressCell(L, 1, n);
        ReduceraF->showModeless();
        typeStakesForTenRandomRows();
        TReduceraF& w = *ReduceraF;
        // The build draws until it has the rows asked for or the player
        // stops it: where the marks an earlier session of the process left
        // make the rows impossible to have, the player stops it.
        platform::setStopAtPollForTests(DrawsBeforeThePlayerStops);
        w.KonstrueraknappClick();
        platform::setStopAtPollForTests(0);
        ASSERT_EQ(EnkelraderFinns, 1);
        ReduceraF->closeForm();
        ASSERT_TRUE(view.waitUntil([&] { return view.indexOf(ReduceraF) < 0; })) << view.describe();
        platform::setTestMode(false);
    }

    void play(unsigned seed, int steps)
    {
        Session session(view, *other, seed, steps);
        const std::string failure = session.play();
        platform::setStopAtPollForTests(0);
        EXPECT_TRUE(failure.empty()) << "seed " << seed << ", " << failure;
    }
};

struct RandomSession : ::testing::TestWithParam<unsigned>, RandomSessionBase {
    void TearDown() override
    {
        platform::setTestMode(true);
        hideTheProgram(view);
    }
};

}  // namespace

TEST_P(RandomSession, KeepsTheWindowRules)
{
    start();
    if (HasFatalFailure())
        return;
    play(GetParam(), StepsPerSeed);
}

// Eight seeds, about a minute in all. Seed 43 was taken for the case of a
// window opened from another used last before a press on the main window,
// when fewer steps went back and forth.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomSession, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 43u),
                         [](const ::testing::TestParamInfo<unsigned>& seed) {
                             return "Seed" + std::to_string(seed.param);
                         });

namespace {
struct MoreRandomSessions : ::testing::Test, RandomSessionBase {
    void TearDown() override
    {
        platform::setTestMode(true);
        hideTheProgram(view);
    }
};
}  // namespace

// The seeds SITREL_WM_SEEDS names ("1,2,3"), one after the other in one
// program, the desktop brought back to the main window alone between them.
TEST_F(MoreRandomSessions, SeedsFromTheEnvironment)
{
    const char* seeds = std::getenv("SITREL_WM_SEEDS");
    if (!seeds || !*seeds)
        GTEST_SKIP() << "SITREL_WM_SEEDS names no seeds";
    const char* stepsText = std::getenv("SITREL_WM_STEPS");
    const int steps = stepsText ? std::max(1, std::atoi(stepsText)) : StepsPerSeed;
    start();
    if (HasFatalFailure())
        return;
    std::stringstream list(seeds);
    std::string seed;
    while (std::getline(list, seed, ',')) {
        if (seed.empty())
            continue;
        SCOPED_TRACE("seed " + seed);
        play(unsigned(std::strtoul(seed.c_str(), nullptr, 10)), steps);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<Form*>(w); f && f != V65x && f->isVisible())
                f->closeForm();
        if (view.state(xid(V65x)).iconic)
            view.restore(V65x);
        view.settle();
    }
}

}  // namespace sitrel::test
