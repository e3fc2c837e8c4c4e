// The main window's layout was drawn up for "MS Sans Serif"; where the
// desktop's font is wider, each column of controls, and the window with it,
// grows by what the widest caption in it lacks, the rows and the order
// staying as they were. Which control moves and grows with which column is
// the same in every toolkit; each toolkit measures its own captions.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The controls of the layout, in the order of their declaration.
enum class TLayoutControl {
    FileListBox,
    BtnDoEncode,
    LogCheckBox,
    BtnDoDecode,
    MergeCheckBox,
    EditMergeFileName,
    GroupBox,
    StateText,
    Gauge1,
    Gauge2,
    StatusBar,
};

// What the widest caption of each column lacks, in pixels, 0 where all fit:
// the first column (BtnDoEncode, MergeCheckBox), the second (BtnDoDecode,
// LogCheckBox) and the state box (StateText and the gauges).
struct TColumnsLacking {
    int first = 0;
    int second = 0;
    int state = 0;
};

// The texts StateText must hold whole: its first text and every state
// text a batch sets. The gauges must hold a full gauge's "100%".
std::vector<std::string> StateTexts();

// Calls widen(control, shift, extra) for each control that moves right by
// shift pixels and grows by extra; returns what the window's client area
// grows by.
int WidenColumns(const TColumnsLacking &lacking,
                 const std::function<void(TLayoutControl control, int shift, int extra)> &widen);
