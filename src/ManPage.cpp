/*
 * Builds the game's manual page as roff source and returns it as one string. Fixed sections are
 * written around an options list read from the CLI11 app, so an option registered there appears
 * without an edit here. Prose and option texts pass through an escaping helper first, while
 * literals that carry requests or font changes go in raw.
 */
#include "ManPage.h"

#include <sstream>

namespace {

// roff takes a leading dot or quote as a request and a backslash as an escape.
std::string Roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Each input character is handled once, so the backslashes added here are not escaped
        // again: "--max-seconds" becomes "\-\-max\-seconds". An escaped dash prints as a real
        // minus, which keeps option names searchable and fit to paste.
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // This follows the loop because the loop would escape the inserted backslash too. The
    // zero-width \& moves the dot or quote off the start of the line and prints nothing.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

}  // namespace

std::string ManPage(const CLI::App& app, const std::string& version) {
    std::ostringstream man;
    man << ".TH KEELSTONE 6 \"\" \"keelstone " << version << "\" \"Games\"\n"
        << ".SH NAME\nkeelstone \\- " << Roff("a life on a phone, one story at a time") << "\n"
        << ".SH SYNOPSIS\n.B keelstone\n[\\fIOPTIONS\\fR]\n"
        << ".SH DESCRIPTION\n"
        << Roff(
               "Keelstone is a narrative simulation played on a simulated smartphone. Pick a person on "
               "the start page and live their story through messages, mail, news, the bank and the "
               "circle app. Progress is kept in the data directory and survives quitting.")
        << "\n.PP\n"
        << Roff("In the window, the keys 1, 2 and 3 set the game clock to real time, fast and faster.")
        << "\n.SH OPTIONS\n";
    for (const CLI::Option* option : app.get_options()) {
        if (option->get_group().empty()) continue;  // hidden
        std::string names = option->get_name(false, true);
        // Resuming two past the match steps over the comma just written, which would otherwise be
        // found forever. "-h,--help" has its comma at 2, becomes "-h, --help", and the search goes
        // on from 4.
        for (size_t at = names.find(','); at != std::string::npos; at = names.find(',', at + 2))
            names.replace(at, 1, ", ");
        // .TP takes the next line as the tag and indents what follows, so names and value type
        // must stay on one line, with the description after the newline.
        man << ".TP\n.B " << Roff(names);
        // A plain flag expects no value and so gets no type name.
        if (option->get_expected_min() > 0 && option->get_type_size() > 0)
            man << " \\fI" << Roff(option->get_type_name()) << "\\fR";
        man << "\n" << Roff(option->get_description()) << "\n";
    }
    // This literal holds requests and bypasses Roff, so the dashes of its option name are escaped
    // by hand.
    man << ".SH EXIT STATUS\n"
        << ".TP\n0\nFinished: the window was closed, or the ending was reached with \\-\\-quit\\-at\\-end.\n"
        << ".TP\n1\nAny other failure, with the error logged.\n"
        << ".TP\n2\n"
        << Roff(
               "Bad arguments, an unusable folder or no display, or the game already running with this "
               "data folder, with a one-line reason on stderr.")
        << "\n"
        << ".TP\n3\n"
        << Roff("--max-seconds reached before the ending.") << "\n"
        << ".SH FILES\n"
        << ".TP\n.I $XDG_DATA_HOME/keelstone/\n"
        << Roff(
               "The saved game (else ~/.local/share/keelstone): the working database, the progress file "
               "and keelstone.lock, which the running game holds locked so that a second copy started on "
               "the same folder stops at once.")
        << "\n.TP\n.I $XDG_CONFIG_HOME/keelstone/prefs.json\n"
        << Roff("The preferences (else ~/.config/keelstone), the Reading settings among them.")
        << "\n.TP\n.I $XDG_STATE_HOME/keelstone/keelstone.log\n"
        << Roff(
               "Every log line with its date and time (else ~/.local/state/keelstone); at 1 MB it becomes "
               "keelstone.log.1 and a new file begins. With --data-dir all of these are in DIR.")
        << "\n.TP\n.I /usr/share/keelstone/\n"
        << Roff(
               "The shipped story database, pictures and sounds, found beside the binary first "
               "(assets/) and then in ../share/keelstone.")
        << "\n";
    return man.str();
}
