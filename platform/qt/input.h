// Keyboard input through the queue: the key that made the message being dispatched, and
// how a control hands such a key back to its widget exactly once.
#pragma once

#include <QKeyEvent>

#include "platform/core/queue.h"

// Sends every key aimed at one of our windows through the queue.
void InstallInputFilter();
// The key event behind the message being dispatched (WM_KEYDOWN, WM_KEYUP or the WM_CHAR
// made from it), or null: a posted message has none.
const QKeyEvent* CurrentKeyEvent();
// The key event behind a message taken from the queue, or null.
const QKeyEvent* KeyEventOf(const MSG* message);
// Hands the key to the widget, marked so that the input filter lets it through.
void DeliverKeyEvent(QWidget* widget, const QKeyEvent* event);
// True when TranslateMessage makes a WM_CHAR of this key: the key then takes effect at
// WM_CHAR, otherwise at WM_KEYDOWN.
bool MakesCharacter(const QKeyEvent* event);
