#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

namespace quillo::desktop {

// The lyrics sources to choose from, a row each (named after its source: "player", "cache"):
// a switch that has it asked, buttons that ask it earlier or later. The sources asked come
// first, in their order, then the others. One source at least stays asked.
class SourceList {
public:
    // Told the sources switched on, in their order, after each change.
    using Chosen = std::function<void(const std::vector<std::string>& names)>;

    SourceList(const std::vector<std::string>& asked, Chosen chosen);
    SourceList(const SourceList&) = delete;
    SourceList& operator=(const SourceList&) = delete;

    // The list box; the dialog holding it keeps it.
    GtkWidget* widget() const { return list_; }
    // The sources switched on, in their order.
    std::vector<std::string> asked() const;

private:
    void addRow(const std::string& name, bool asked);
    GtkWidget* button(const char* icon, const char* tip, int step);
    void move(GtkWidget* row, int step);
    void changed();
    // Each row's buttons and switch usable where they can do something.
    void updateSensitivity() const;

    GtkWidget* list_;
    Chosen chosen_;
};

}  // namespace quillo::desktop
