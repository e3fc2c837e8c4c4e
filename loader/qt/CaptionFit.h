// How much room a control's style leaves for its caption, and how wide
// the caption is drawn there. The main window's layout was drawn up for a
// narrower font than a Linux desktop has; it widens its controls by what
// their captions lack, and its tests check every caption against its room.
#pragma once

#include <QSize>
#include <QString>

class QWidget;

// The caption's size in the control's font, as it is drawn on the
// screen: glyphs are placed in device pixels, which at a fractional
// scale need more room than the font's logical metrics say.
QSize CaptionSize(const QWidget *control, const QString &text);

// The part of the control where its caption is drawn: the label of a
// check box, the face of a button, the title of a group box, the inside
// of a frame or an edit field; the whole control otherwise.
QSize CaptionRoom(const QWidget *control);

// How many pixels wider the control must be for text to show whole.
int MissingWidth(const QWidget *control, const QString &text);
