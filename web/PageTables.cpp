/*
 * Turns the program's menu, command, tool, palette, file-form and import-option tables into one
 * JSON object for the page, and maps numbers back to table rows. pageTables builds the text by
 * plain concatenation, with list() joining the items of each array and dropping the empty ones,
 * which is how rows are filtered. Tool ids made by pageToolId are undone by pageToolRow. Save
 * entries carry no id: their position is the number pageSaveRow takes, and both read saveRows(),
 * so the order agrees.
 */
#include "web/PageTables.h"

#include <utility>
#include <vector>

#include "app/Commands.h"
#include "forms/FormTable.h"
#include "imaging/ImportOptionTable.h"
#include "model/Palette.h"
#include "tools/ToolTable.h"

namespace {

// A JSON string of text that holds no control characters but tabs and line ends.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Only the backslash is added here; the character itself follows at the end of the loop
        // body, so a"b becomes a\"b.
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\t') { out += "\\t"; continue; }
        if (c == '\n') { out += "\\n"; continue; }
        out += c;
    }
    return out + "\"";
}

// std::to_string writes six decimals, so 0.25 comes as 0.250000 and is cut to 0.25. The decimal
// point stops the cut, which keeps the zero of 10.000000; the point left at the end then goes too,
// giving 10. Anything finer than six decimals is lost.
std::string number(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

// The forms libspectrum writes or reads are left out of every list of the
// page: it is not built for the browser.
bool inPage(const FileForm* form) { return form && !(form->uses & FormLibspectrum); }

// Built on the first call and never changed afterwards, so the pointers pageSaveRow hands out stay
// valid. The third value of a row is its index in SaveFilter, kept because left-out forms shift
// the positions: with filter 1 left out, filter 2 sits at position 1 but still holds 2.
// Converter-only forms follow with -1, having no filter.
const std::vector<PageSaveRow>& saveRows() {
    static const std::vector<PageSaveRow> rows = [] {
        std::vector<PageSaveRow> all;
        for (std::size_t k = 0; k < SaveFilter.size(); ++k)
            if (inPage(formOfExtension(SaveFilter[k].extension, FormSaves)))
                all.push_back({SaveFilter[k].filter.description, SaveFilter[k].extension, static_cast<int>(k), SaveFilter[k].write});
        for (const FileForm& form : FileForms)
            if ((form.uses & FormConverterOnly) && inPage(&form)) all.push_back({form.saveText, firstExtension(form), -1, form.save});
        return all;
    }();
    return rows;
}

// Makes a JSON array from the text `each` returns per row, which must already be valid JSON.
template <typename Rows, typename Each>
std::string list(const Rows& rows, Each&& each) {
    std::string out = "[";
    for (const auto& row : rows) {
        const std::string item = each(row);
        // An empty text means the row is left out. Skipping it before the comma is written keeps
        // the array valid, and the size test below looks at what was written, not at the row's
        // number.
        if (item.empty()) continue;
        out += (out.size() > 1 ? "," : "") + item;
    }
    return out + "]";
}

std::string menus() {
    std::string out = "[";
    for (std::size_t m = 0; m < std::size(MenuTitles); ++m) {
        out += (m ? ",{" : "{") + std::string("\"title\":") + quoted(MenuTitles[m]) + ",\"items\":[";
        bool first = true;
        auto add = [&](const std::string& item) {
            out += (first ? "" : ",") + item;
            first = false;
        };
        // Rows keep their table order within a menu; one without text becomes null instead of an
        // object.
        for (const MenuRow& row : MenuRows)
            if (row.menu == static_cast<int>(m))
                add(row.text ? "{\"text\":" + quoted(row.text) + ",\"id\":" + std::to_string(row.id) + "}" : "null");
        // The tools come from ToolRows, after the Draw menu's own rows, with the same ids as their
        // tool-bar buttons.
        if (static_cast<int>(m) == DrawMenu)
            for (std::size_t k = 0; k < ToolCount; ++k)
                add("{\"text\":" + quoted(ToolRows[k].menuText) + ",\"id\":" + std::to_string(pageToolId(k)) + "}");
        out += "]}";
    }
    return out + "]";
}

// The choices are a nested array, [] for an option that has none.
std::string importOptions() {
    return list(imaging::ImportOptionTable, [](const imaging::ImportOptionRow& row) {
        return "{\"field\":" + std::to_string(row.field) + ",\"kind\":" + std::to_string(row.kind) +
               ",\"label\":" + quoted(row.label) + ",\"minimum\":" + number(row.minimum) +
               ",\"maximum\":" + number(row.maximum) + ",\"step\":" + number(row.step) +
               ",\"decimals\":" + std::to_string(row.decimals) + ",\"choices\":" +
               list(row.choices, [](const imaging::ImportChoice& c) { return quoted(c.text); }) + "}";
    });
}

}  // namespace

// Tools are numbered on from CommandCount: row 2 gets CommandCount + 2.
int pageToolId(std::size_t row) { return CommandCount + static_cast<int>(row); }

// Null for an id that is not a tool's: one below CommandCount gives a negative row, one too high
// fails the upper bound.
const ToolRow* pageToolRow(int id) {
    const int row = id - CommandCount;
    return row >= 0 && row < static_cast<int>(ToolCount) ? &ToolRows[row] : nullptr;
}

const PageSaveRow* pageSaveRow(int row) {
    const auto& rows = saveRows();
    return row >= 0 && row < static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(row)] : nullptr;
}

std::string pageTables() {
    std::string out = "{\"menus\":" + menus();
    // The numbers of the commands the page runs itself or marks in its menus.
    const std::pair<const char*, int> commands[] = {
        {"New", CommandNew},       {"Open", CommandOpen},   {"Save", CommandSave},
        {"Quit", CommandQuit},     {"ViewZx", CommandViewZx}, {"ViewIndexed", CommandViewIndexed},
        {"Grid", CommandGrid},     {"Undo", CommandUndo},   {"Import", CommandImport},
        {"Paste", CommandPastePicture},
    };
    out += ",\"commands\":{";
    // An opening brace at the end of the text marks the first entry; later ones find a digit there
    // and get a comma.
    for (const auto& [name, id] : commands) out += (out.back() == '{' ? "" : ",") + quoted(name) + ":" + std::to_string(id);
    out += "}";
    out += ",\"shortcuts\":" + list(ShortcutRows, [](const ShortcutRow& row) {
        return "{\"keys\":" + quoted(row.keys) + ",\"id\":" + std::to_string(row.id) + "}";
    });
    std::vector<std::string> buttons;
    // The id comes from the row's index in ToolRows, not its place in the bar: the top button is
    // Line, row 2, so it gets CommandCount + 2.
    for (const ToolRow* tool : ToolBarOrder)
        buttons.push_back("{\"icon\":" + quoted(tool->icon) + ",\"tip\":" + quoted(tool->toolTip) + ",\"id\":" +
                          std::to_string(pageToolId(static_cast<std::size_t>(tool - ToolRows))) + ",\"tool\":true}");
    for (const ToolButtonRow& row : CommandButtonRows)
        buttons.push_back("{\"icon\":" + quoted(row.icon) + ",\"tip\":" + quoted(row.toolTip) + ",\"id\":" +
                          std::to_string(row.id) + ",\"tool\":false}");
    out += ",\"toolBar\":" + list(buttons, [](const std::string& b) { return b; });
    std::vector<int> slots;
    for (int i = 0; i < palette::SlotCount; ++i) slots.push_back(i);
    out += ",\"palette\":" + list(slots, [](int i) {
        const palette::Rgb c = palette::displayColor(i);
        return "[" + std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + "]";
    });
    out += ",\"entries\":" + std::to_string(palette::EntryCount);
    out += ",\"save\":" + list(saveRows(), [](const PageSaveRow& row) {
        return "{\"text\":" + quoted(row.text) + ",\"extension\":" + quoted(row.extension) + "}";
    });
    // This list and the next two return an empty string for a form that lacks the use or is not in
    // the page, and list() drops it.
    out += ",\"opens\":" + list(FileForms, [](const FileForm& form) {
        return (form.uses & FormOpens) && inPage(&form) ? quoted(form.extensions) : std::string();
    });
    out += ",\"videos\":" + list(FileForms, [](const FileForm& form) {
        return (form.uses & FormVideo) && inPage(&form) ? quoted(form.extensions) : std::string();
    });
    out += ",\"imports\":" + list(FileForms, [](const FileForm& form) {
        return (form.uses & FormImports) && inPage(&form) ? "{\"extensions\":" + quoted(form.extensions) + ",\"as\":" +
                                             std::to_string(form.importAs) + "}"
                                       : std::string();
    });
    out += ",\"importOptions\":" + importOptions();
    return out + "}";
}
