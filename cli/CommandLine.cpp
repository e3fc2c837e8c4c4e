/*
 * Turns the program's arguments into a Command, and builds the usage, help and completion texts.
 * Both sides read one table, kOptions: the parser finds an entry by its letter or word and sets a
 * field or hands over a value, while the texts walk the entries in table order. Options are
 * applied as they are met, before the command may be known, so whether they suit it and go with
 * each other is checked only after the last argument. The first failure ends the parse with one
 * message, and the Command then holds whatever was applied before it.
 */
#include "CommandLine.h"

#include "CommandTable.h"
#include "PackNames.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

namespace {

// A whole number of at least 1.
bool ParseJobCount(const std::string &text, int &jobs)
{
    char *end = nullptr;
    // strtol sets errno when the number overflows but never clears it, so an error left by an
    // earlier call would refuse a good count.
    errno = 0;
    long count = std::strtol(text.c_str(), &end, 10);
    // The end pointer catches trailing text: "4x" stops at the x. Where long has 64 bits,
    // 3000000000 parses without an error, and only the INT_MAX test keeps it out of the cast
    // below.
    if (text.empty() || *end != '\0' || errno != 0 || count < 1 || count > INT_MAX)
        return false;
    jobs = static_cast<int>(count);
    return true;
}

// A name a record can be stored under: not empty, no folder part (a "/", and
// on Windows a "\" or ":" too), not "." or "..".
bool IsPlainName(const std::string &name)
{
    return !name.empty() && NamePart(name) == name && name != "." && name != "..";
}

// An entry with a value name must have take, and one without must have flag: Apply chooses between
// them by value alone and uses the chosen one unchecked. Each entry also needs a letter or a word,
// since Spelling falls back on the word when there is no letter.
struct Option {
    char letter;           // '\0' when it has only a long name
    const char *word;      // the long name without "--"; nullptr when none
    const char *value;     // the name of its value; nullptr for a switch
    const char *commands;  // the commands that take it: nullptr for every one,
                           // "" for none (it stands alone, as --help does)
    const char *help;      // its line in --help
    bool Command::*flag;   // a switch: the field it sets
    // An option with a value: puts the value into the command; false when
    // it refuses the value.
    bool (*take)(Command &command, const std::string &value);
};

// The order here is the order in the usage, help and completion texts. Lookups return the first
// match, so a letter or word used twice would hide the later entry. A line break inside a help
// text starts a new line that HelpText indents.
const Option kOptions[] = {
    {'q', nullptr, nullptr, nullptr, "quiet: only the failure lines, on standard error",
     &Command::quiet, nullptr},
    {'j', nullptr, "N", "encode decode",
     "work on up to N files at once, each in a process of its own\n"
     "(default: one per usable core), printing and writing what\n"
     "-j 1 does; files that could touch each other, and records\n"
     "of under 128 KiB, go one at a time. With more than one job\n"
     "a terminal shows the count of files done",
     nullptr, [](Command &c, const std::string &count) { return ParseJobCount(count, c.jobs); }},
    {'n', "no-clobber", nullptr, "encode decode", "keep existing files; a target that exists counts as failed",
     &Command::no_clobber, nullptr},
    {'r', nullptr, nullptr, "encode",
     "pack each regular file under a folder FILE beside itself\n"
     "(symbolic links are not followed)",
     &Command::recursive, nullptr},
    {'f', "force", nullptr, "encode",
     "pack files named *.LZS or *.lmf (in any case) too; without\n"
     "it they are left alone as packed already",
     &Command::force, nullptr},
    {'c', "stdout", nullptr, "encode decode",
     "write each packed file, or the contents of every record,\n"
     "to standard output, making no file; only the failure\n"
     "lines are printed, on standard error",
     &Command::to_stdout, nullptr},
    {'\0', "name", "NAME", "encode",
     "the name standard input, read as the FILE -, is stored\n"
     "under (default: stdin)",
     nullptr, [](Command &c, const std::string &name) {
         c.stdin_name = name;
         return IsPlainName(name);
     }},
    {'\0', "merge", "PATH", "encode", "pack all FILEs into the one merged file PATH", nullptr,
     [](Command &c, const std::string &path) {
         c.merge_path = path;
         // The flag, not the path, tells the later checks and RunBatch that a merge was asked for.
         c.merge = true;
         return true;
     }},
    {'C', nullptr, "DIR", "decode", "unpack into DIR, which must exist", nullptr,
     [](Command &c, const std::string &folder) {
         c.output_folder = folder;
         return true;
     }},
    {'\0', "only", "NAME", "decode list test",
     "only the records stored under NAME; may be given again.\n"
     "A NAME that no record has is a failure",
     nullptr, [](Command &c, const std::string &name) {
         // Repeated names add up here, whereas a second --merge, --name or -C replaces the value
         // of the first.
         c.only.push_back(name);
         return true;
     }},
    {'\0', "long", nullptr, "list", "also print each record's position in hex", &Command::long_list, nullptr},
    {'\0', "help", nullptr, "", "print this help and exit", &Command::help, nullptr},
    {'\0', "version", nullptr, "", "print the version and exit", &Command::version, nullptr},
};

// The hidden option that prints CompletionHelperText.
const char kCompletionHelper[] = "completion-helper";

// Written by hand and printed as it stands, unlike the usage lines, which come from the table: a
// change to the commands has to be made here as well.
const char kCommands[] =
    "Commands:\n"
    "  encode FILE...               pack each FILE into its own .LZS file beside it\n"
    "  encode --merge PATH FILE...  pack all FILEs into the one merged file PATH\n"
    "  decode FILE...               unpack each packed file into its own folder\n"
    "  list FILE...                 print each record: stored name, raw or\n"
    "                               compressed, payload size, unpacked size\n"
    "  test FILE...                 decode each record in memory: well-formed (every\n"
    "                               record walks and decodes to its declared size;\n"
    "                               the format has no checksum) or failed\n";

// Follows straight after the option lines in the help, so the text of its first line starts at
// column 20 like theirs. The "--" it describes has no table entry because Parse handles it itself.
const char kClosing[] =
    "  --                end the options: every later argument is a file\n"
    "\n"
    "Examples:\n"
    "  tessel-cli encode -r photos        pack each file under photos/ beside itself\n"
    "  tessel-cli -n decode -C out a.lmf  unpack into out/, keeping existing files\n"
    "  tessel-cli list --long a.lmf       list a.lmf's records and their positions\n"
    "  tessel-cli encode -- -q            pack the file named -q\n"
    "  cat x | tessel-cli encode -c - > x.LZS\n"
    "                                     pack standard input, stored as stdin\n"
    "  tessel-cli decode -c x.LZS | less  read a packed file's contents\n"
    "\n"
    "The FILE - is standard input; a pipe, a terminal or a FIFO is read to its\n"
    "end like a file. Failure lines go to standard error, each failure of a file\n"
    "call followed by the system's reason; the other lines go to standard output.\n"
    "Without -n, existing files are replaced without asking. Exit status: 0 when\n"
    "every file was done, 1 when any failed, 2 for a usage error or a missing\n"
    "LZSS.DLL.\n";

// Whether an option whose commands are these goes with verb.
bool TakesPart(const char *commands, const std::string &verb)
{
    if (commands == nullptr)
        return true;
    // Whole words are compared, so a verb cannot match part of a longer one. An empty list yields
    // no word and goes with no command, which keeps --help and --version off the command lines of
    // the usage text.
    std::istringstream words(commands);
    std::string word;
    while (words >> word)
        if (word == verb)
            return true;
    return false;
}

bool IsVerb(const std::string &word)
{
    for (const std::string &verb : CommandWords())
        if (word == verb)
            return true;
    return false;
}

// How the option is written: "-n", "--merge".
std::string Spelling(const Option &option)
{
    // The letter wins when an option has both forms, so a message about --no-clobber calls it -n.
    return option.letter ? std::string("-") + option.letter : std::string("--") + option.word;
}

// Entries with only a long name hold '\0' here. The letters asked for come out of a C string's
// text, so they never match those entries. The pointer returned leads into the constant table and
// stays good for given_.
const Option *ByLetter(char letter)
{
    for (const Option &option : kOptions)
        if (option.letter == letter)
            return &option;
    return nullptr;
}

// The null test has to come first: comparing a string with a null pointer is undefined.
const Option *ByWord(const std::string &word)
{
    for (const Option &option : kOptions)
        if (option.word != nullptr && word == option.word)
            return &option;
    return nullptr;
}

// Makes one pass over the arguments. While an argument is handled, next_ already stands one past
// it, so its own text is argv_[next_ - 1]; LongOption and ShortOptions rely on that, and Apply
// moves next_ further when it takes a separate value. Nothing is reset between parses, so each
// needs a new Parser.
class Parser {
public:
    Parser(int argc, char **argv, Command &command) : argc_(argc), argv_(argv), command_(command) {}

    bool Parse(std::string &problem);

private:
    void Positional(const std::string &arg);
    bool LongOption(const std::string &arg);
    bool ShortOptions(const std::string &arg);
    bool Apply(const Option &option, const char *attached);
    bool CheckCommand();
    bool CheckStreams();
    // Returns false so that a caller can record the message and give up in one statement.
    bool Fail(const std::string &problem)
    {
        problem_ = problem;
        return false;
    }

    int argc_;
    char **argv_;
    // Starts at 1 because argv[0] is the program's name.
    int next_ = 1;
    Command &command_;
    // The options applied so far, in the order given and with repeats, kept for CheckCommand to
    // judge once the verb is known.
    std::vector<const Option *> given_;
    std::string problem_;
};

// The first word that is no option is the command, every later one a file.
void Parser::Positional(const std::string &arg)
{
    // The word is not judged here: a misspelt command, or a file put first, becomes the verb, and
    // CheckCommand refuses it at the end.
    if (command_.verb.empty())
        command_.verb = arg;
    else
        command_.files.push_back(arg);
}

// Applies option, whose value is attached (after "=" or the letter) or else
// the next argument.
bool Parser::Apply(const Option &option, const char *attached)
{
    if (option.value == nullptr) {
        // "--force=" is refused just like "--force=yes": the pointer after the "=" is not null
        // even when no text follows it.
        if (attached != nullptr)
            return Fail(Spelling(option) + " takes no value");
        command_.*option.flag = true;
    } else {
        if (attached == nullptr && next_ == argc_)
            return Fail(Spelling(option) + " needs " + option.value);
        // The next argument is taken as it is, even when it begins with a dash: "-C -q" names a
        // folder -q. Moving next_ past it keeps Parse from reading it again as an option.
        const char *value = attached != nullptr ? attached : argv_[next_++];
        // "-j 0" ends here with "bad N for -j: 0".
        if (!option.take(command_, value))
            return Fail(std::string("bad ") + option.value + " for " + Spelling(option) + ": " + value);
    }
    given_.push_back(&option);
    return true;
}

bool Parser::LongOption(const std::string &arg)
{
    // Only the first "=" divides, so "--name=a=b" gives the value "a=b". In "--merge=a.lmf" it is
    // at 7, and the word is the 5 characters from position 2.
    size_t equals = arg.find('=');
    std::string word = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    // Handled ahead of the table, which leaves it out of all the texts built from there. With an
    // "=" it falls through and is refused as unknown.
    if (word == kCompletionHelper && equals == std::string::npos) {
        command_.completion_helper = true;
        return true;
    }
    const Option *option = ByWord(word);
    if (option == nullptr)
        return Fail("unknown option: --" + word);
    // arg is a copy of this argument, so a position in one is the same position in the other.
    const char *attached = equals == std::string::npos ? nullptr : argv_[next_ - 1] + equals + 1;
    return Apply(*option, attached);
}

// A group of letters, as in "-qn"; a letter that takes a value ends it, with
// the rest of the group as its value when there is one ("-Cout").
bool Parser::ShortOptions(const std::string &arg)
{
    for (size_t k = 1; k < arg.size(); k++) {
        const Option *option = ByLetter(arg[k]);
        if (option == nullptr)
            return Fail(std::string("unknown option: -") + arg[k]);
        if (option->value != nullptr) {
            // In "-qj4" the q is applied first, then j is found at 2 and takes "4". In "-C"
            // nothing is left, and null sends Apply to the next argument. An "=" is not skipped
            // here: "-C=out" gives "=out".
            const char *rest = k + 1 < arg.size() ? argv_[next_ - 1] + k + 1 : nullptr;
            return Apply(*option, rest);
        }
        if (!Apply(*option, nullptr))
            return false;
    }
    return true;
}

bool Parser::Parse(std::string &problem)
{
    bool options_ended = false;
    bool ok = true;
    while (ok && next_ < argc_) {
        std::string arg = argv_[next_++];
        // A lone "-" is too short to be an option and so counts as a file, which is how standard
        // input is named. After "--" the first word can still be the command if none came before.
        if (options_ended || arg.size() < 2 || arg[0] != '-')
            Positional(arg);
        else if (arg == "--")
            options_ended = true;
        else if (arg[1] == '-')
            ok = LongOption(arg);
        else
            ok = ShortOptions(arg);
    }
    // --help, --version and the completion helper need no command or files, so they skip the
    // checks on them. An argument refused in the loop still fails, since ok is tested first.
    ok = ok && (command_.help || command_.version || command_.completion_helper || CheckCommand());
    problem = problem_;
    return ok;
}

// A known command with files, and only options that it takes.
bool Parser::CheckCommand()
{
    // An unknown verb without files passes this test on purpose of the next one, which can then
    // name the bad word instead of asking for files.
    if (command_.verb.empty() || (IsVerb(command_.verb) && command_.files.empty()))
        return Fail("a command and at least one file are needed");
    if (!IsVerb(command_.verb))
        return Fail("unknown command: " + command_.verb);
    // Names the first unsuitable option in the order given: "decode -r x" fails with "-r is not an
    // option of decode".
    for (const Option *option : given_)
        if (!TakesPart(option->commands, command_.verb))
            return Fail(Spelling(*option) + " is not an option of " + command_.verb);
    return CheckStreams();
}

// What standard input as "-" and -c need, and what they do not go with:
// encode writes what it reads from standard input nowhere but to standard
// output, and -c makes no file that could be kept or put in a folder.
bool Parser::CheckStreams()
{
    const std::vector<std::string> &files = command_.files;
    const bool reads_stdin = std::find(files.begin(), files.end(), "-") != files.end();
    if (command_.verb == "encode" && reads_stdin && !command_.to_stdout)
        return Fail("encode reads - (standard input) only with -c");
    if (command_.stdin_name && !reads_stdin)
        return Fail("--name names standard input, which is read as the FILE -");
    // RunBatch puts this name in its list in place of "-", after which a FILE spelt the same could
    // not be told from standard input. Only the exact spelling is compared.
    if (command_.verb == "encode" && reads_stdin &&
        std::find(files.begin(), files.end(), command_.StandardInputName()) != files.end())
        return Fail("standard input's name " + command_.StandardInputName() + " is a FILE's too (--name NAME)");
    // When several of these are given with -c, the order here decides which one the message names.
    const std::pair<bool, const char *> unmade[] = {
        {command_.merge, "--merge"}, {command_.no_clobber, "-n"}, {command_.output_folder.has_value(), "-C"}};
    for (const auto &[given, spelling] : unmade)
        if (command_.to_stdout && given)
            return Fail(std::string(spelling) + " does not go with -c");
    return true;
}

// "-n", "-C DIR", "--merge PATH": how the option is shown in a usage line.
std::string Usage(const Option &option)
{
    std::string shown = Spelling(option);
    if (option.value != nullptr)
        shown += std::string(" ") + option.value;
    return shown;
}

// "-n, --no-clobber", "-C DIR", "    --merge PATH": the left column of --help.
std::string HelpColumn(const Option &option)
{
    // The four spaces take the place of "-n, ", so that the long names line up under each other.
    std::string shown = option.letter ? std::string("-") + option.letter : std::string("    ");
    if (option.word != nullptr)
        shown += std::string(option.letter ? ", --" : "--") + option.word;
    if (option.value != nullptr)
        shown += std::string(" ") + option.value;
    return shown;
}

}  // namespace

// problem is overwritten either way: with the message on failure, with an empty text on success.
bool ParseCommandLine(int argc, char **argv, Command &command, std::string &problem)
{
    return Parser(argc, argv, command).Parse(problem);
}

std::string UsageText()
{
    std::string text;
    for (const std::string &verb : CommandWords()) {
        // The seven spaces are as wide as "usage: ", which only the first line carries.
        text += text.empty() ? "usage: tessel-cli" : "       tessel-cli";
        for (const Option &option : kOptions)
            if (TakesPart(option.commands, verb))
                text += " [" + Usage(option) + "]";
        text += " " + verb + " FILE...\n";
    }
    return text + "       tessel-cli --help | --version\n";
}

std::string HelpText()
{
    const size_t kColumn = 20;
    std::string text = UsageText() + "\n" + kCommands + "\nOptions (before or after the command):\n";
    for (const Option &option : kOptions) {
        std::string column = "  " + HelpColumn(option);
        // The resize pads a short column to 20: "  -n, --no-clobber" has 18 characters and gets
        // two spaces. A column of 20 or more would be cut by it, so it grows by one space instead.
        column.resize(column.size() < kColumn ? kColumn : column.size() + 1, ' ');
        text += column;
        for (const char *at = option.help; *at; at++)
            text += *at == '\n' ? "\n" + std::string(kColumn, ' ') : std::string(1, *at);
        text += "\n";
    }
    return text + kClosing;
}

// Gives one line of command words, then one line per option, its parts told apart by how they
// begin: "option --name =NAME encode". An option open to every command lists them all, and one
// that stands alone ends without any, as in "option --help".
std::string CompletionHelperText()
{
    std::string text = "commands";
    for (const std::string &verb : CommandWords())
        text += " " + verb;
    text += "\n";
    for (const Option &option : kOptions) {
        text += "option";
        if (option.letter)
            text += std::string(" -") + option.letter;
        if (option.word != nullptr)
            text += std::string(" --") + option.word;
        if (option.value != nullptr)
            text += std::string(" =") + option.value;
        for (const std::string &verb : CommandWords())
            if (TakesPart(option.commands, verb))
                text += " " + verb;
        text += "\n";
    }
    return text;
}
