// The two windows of a run, created as the entry point creates them, and a
// save dialog stub that confirms a given path or cancels.
#pragma once

#include "Unit1.h"
#include "Unit2.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

struct StubSaveDialog : TSaveDialog {
    struct Run {
        QString title, filter, default_ext, start_name;
    };

    std::optional<QString> answer;  // the path to confirm; cancels when empty
    std::vector<Run> *runs;

    explicit StubSaveDialog(std::vector<Run> *runs) : runs(runs) {}

    bool Execute(QWidget *) override
    {
        runs->push_back({Title, Filter, DefaultExt, FileName});
        if (!answer)
            return false;
        FileName = *answer;
        return true;
    }
};

class WindowTest : public ::testing::Test {
protected:
    WindowTest()
    {
        auto stub = std::make_unique<StubSaveDialog>(&dialog_runs);
        dialog = stub.get();
        main_window.ReplaceSaveDialog(std::move(stub));
    }

    std::vector<StubSaveDialog::Run> dialog_runs;
    StubSaveDialog *dialog;
    TMForm main_window;
    TLForm log_window;
};
