/*
 * Stands in for the file dialogs in tests: the open and save dialogs share one path that notes the
 * call and hands back the next queued answer. A test fills answers beforehand, in the order the
 * dialogs will appear, and looks at calls and messages afterwards.
 */
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "commands/FileCommands.h"

struct DialogCall {
    std::string title, defaultFile;
    std::vector<FilterRow> filters;
    int pattern;
};

// Answers the dialogs from a queue and records what they were shown.
struct FakeFileUi : FileUi {
    std::deque<DialogChoice> answers;
    std::vector<DialogCall> calls;
    std::vector<std::pair<std::string, std::string>> messages;

    DialogChoice answer(std::string_view title, const std::string& defaultFile, std::span<const FilterRow> filters,
                        int pattern) {
        // The filters are copied because a span does not own its rows, which may be gone when the
        // test looks.
        calls.push_back({std::string(title), defaultFile, {filters.begin(), filters.end()}, pattern});
        // With the queue empty, the answer is a default DialogChoice.
        DialogChoice next = answers.empty() ? DialogChoice{} : answers.front();
        if (!answers.empty()) answers.pop_front();
        return next;
    }
    DialogChoice openDialog(std::string_view t, const std::string& d, std::span<const FilterRow> f, int p) override {
        return answer(t, d, f, p);
    }
    DialogChoice saveDialog(std::string_view t, const std::string& d, std::span<const FilterRow> f, int p) override {
        return answer(t, d, f, p);
    }
    void showMessage(std::string_view title, std::string_view text) override { messages.emplace_back(title, text); }
};
