#include "CaptionColumns.h"

#include "PackLog.h"

std::vector<std::string> StateTexts()
{
    return {"- Welcome -",        PackLog::kFileOpen,         PackLog::kEncoding, PackLog::kDecoding,
            PackLog::kFileWriting, PackLog::kFileWritingMerge, PackLog::kDone};
}

int WidenColumns(const TColumnsLacking &lacking,
                 const std::function<void(TLayoutControl control, int shift, int extra)> &widen)
{
    const int first = lacking.first;
    const int second = lacking.second;
    const int state = lacking.state;
    widen(TLayoutControl::BtnDoEncode, 0, first);
    widen(TLayoutControl::MergeCheckBox, 0, first);
    widen(TLayoutControl::BtnDoDecode, first, second);
    widen(TLayoutControl::LogCheckBox, first, second);
    widen(TLayoutControl::EditMergeFileName, 0, first + second);
    widen(TLayoutControl::GroupBox, first + second, state);
    for (TLayoutControl inside : {TLayoutControl::StateText, TLayoutControl::Gauge1, TLayoutControl::Gauge2})
        widen(inside, 0, state);
    const int all = first + second + state;
    widen(TLayoutControl::FileListBox, 0, all);
    widen(TLayoutControl::StatusBar, 0, all);
    return all;
}
