#pragma once
#include "WindowManager.h"

namespace sitrel::test {

// Where the window managers' own ways differ, as they do with plain X
// windows of no toolkit (a test of WmViewTest holds each against the running
// one; the table, a row a window manager, is in WmCapabilities.cpp): for
// a test to expect what the window manager does where a player could not
// get anything else either, never to let pass what the program gets wrong;
// and for the program's fixes, what each window manager does with what it
// asks.
struct WmCapabilities {
    // Minimising a window minimises the windows transient for it too
    // (WM_STATE IconicState on them as well).
    // Held by TransientWindows.MinimisingAWindowMinimisesItsTransientAsTheCapabilitiesSay.
    bool minimisesTransientsWithTheirParent = false;
    // Minimising a transient window minimises the window it is transient
    // for, and that one's other transients (openbox: the whole tree).
    // Held by TransientWindows.MinimisingAWindowOfAChainTakesAlongAsTheCapabilitiesSay.
    bool minimisesTheParentWithATransient = false;
    // Raising a window, by a press or from minimised, brings the windows
    // transient for it up with it in the order they had among themselves,
    // the one raised last on top, and the windows transient for those
    // with them, the one raised last on top also where it is one of
    // those (openbox; mutter keeps the order of the first but not of the
    // second, the others neither).
    // Held by TransientWindows.RaisingAWindowKeepsItsTransientsOrderAsTheCapabilitiesSay.
    bool keepsTheOrderOfKeptWindows = false;
    // A program's request that its window ask for attention
    // (_NET_WM_STATE add _NET_WM_STATE_DEMANDS_ATTENTION) is kept only where
    // another window covers the window as it asks (metacity and mutter drop
    // the request of a window in sight, and then show it nowhere in
    // _NET_WM_STATE).
    // Held by PlainWindows.ARequestForAttentionShowsAsTheCapabilitiesSay.
    bool marksAttentionOnlyOnACoveredWindow = false;
    // A window whose minimise function its hints take away
    // (_MOTIF_WM_HINTS, as a window without a minimise button has) is
    // minimised all the same when asked (WM_CHANGE_STATE).
    // Held by PlainWindows.AWindowWithoutTheMinimiseFunctionIsMinimisedAsTheCapabilitiesSay.
    bool minimisesAWindowWithoutAMinimiseButton = false;
    // A window its program raises (ConfigureRequest, stack mode Above) while
    // another window of the program has the keyboard gets the keyboard too.
    // Held by WmViewHelpers.AWindowItsProgramRaisesTakesTheKeyboardAsTheCapabilitiesSay.
    bool givesTheKeyboardToAWindowItsProgramRaises = false;
    // ... and marks it as asking for attention (icewm's
    // RequestFocusOnAppRaise, whose Alt+Tab then goes to such windows first:
    // QuickSwitchToUrgent).
    // Held by WmViewHelpers.AWindowItsProgramRaisesTakesTheKeyboardAsTheCapabilitiesSay.
    bool asksAttentionForAWindowItsProgramRaises = false;
    // Bringing back from the task bar a window transient for a minimised
    // window, which brings that window back and the other windows
    // transient for it, leaves those others under that window in the X
    // server's order, now and then for good (mutter: the order it sends the
    // server goes wrong, though it draws them above it, so a press on one
    // where that window lies under it may reach that window).
    // Held, where not claimed, by
    // TransientWindows.BringingBackAWindowWhoseOwnerIsMinimisedKeepsTheOthersAboveItAsTheCapabilitiesSay.
    bool stacksWindowsBroughtBackWithTheWindowUnderTheirKeeper = false;
    // A window minimised before the window it is transient for comes back
    // when that one does (openbox, xfwm4, kwin).
    // Held by TransientWindows.AWindowMinimisedBeforeStaysMinimisedAsTheCapabilitiesSay.
    bool bringsBackAWindowMinimisedBeforeWithItsKeeper = false;
    // A window minimised comes back when another window transient for the
    // same window, or that window itself, is activated, by any program's
    // request or a task bar's, or brought back (openbox, xfwm4).
    // Held by TransientWindows.AWindowMinimisedBeforeStaysMinimisedAsTheCapabilitiesSay.
    bool bringsBackAMinimisedWindowAtAnActivationBesideIt = false;
    // A window mapped as staying on top (_NET_WM_STATE_ABOVE set before it
    // is mapped) stops staying on top when its program asks
    // (_NET_WM_STATE remove).
    // Held by PlainWindows.AWindowMappedOnTopLeavesTheTopAsTheCapabilitiesSay.
    bool takesAWindowOffTheTopWhenItsProgramAsks = false;
    // A window transient for the root window (a window of its program's
    // whole group) is marked modal (_NET_WM_STATE_MODAL in its state)
    // though its program asked no such state (icewm); one transient for
    // another window is not.
    // Held by PlainWindows.AWindowOfTheWholeGroupIsMarkedModalAsTheCapabilitiesSay.
    bool marksAWindowOfTheWholeGroupModal = false;
};
WmCapabilities capabilities(WindowManager wm);
// The running window manager's (SITREL_WM's).
WmCapabilities capabilities();

}  // namespace sitrel::test
