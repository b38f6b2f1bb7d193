/*
 * Turns the command line's words into a checked CliRequest, or throws UsageError with a French
 * message. parseCommandLine looks for help first, then matches the command, then sorts the
 * remaining words into options and files; the rules that tie options to one another come last,
 * once all words are known. accepts, takesValue and the assignments in the loop describe the same
 * options and must be changed together.
 */
#include "app/cli/CommandLine.h"

#include <charconv>
#include <tuple>
#include <utility>

namespace {

struct CommandName {
    const char* name;
    CliCommand command;
};

// Help has no word here: a request starts out as Help, and --help returns it as it is.
constexpr CommandName kCommands[] = {
    {"jpeg", CliCommand::Jpeg},
    {"pdf", CliCommand::Pdf},
    {"planche", CliCommand::Sheet},
    {"print", CliCommand::Print},
    {"info", CliCommand::Info},
};

// from_chars takes digits with an optional minus, skips no blanks and stops at the first other
// character, so the number must reach the end of the text: "80" passes, "80%", " 80" and "+80" do
// not. A number too large for an int comes back as an error. Both bounds are allowed values.
int numberIn(const std::string& option, const std::string& text, int low, int high)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < low || value > high)
        throw UsageError("valeur incorrecte pour " + option + " : « " + text + " » (attendu : un nombre de "
                         + std::to_string(low) + " à " + std::to_string(high) + ")");
    return value;
}

Paper paperIn(const std::string& text)
{
    if (const std::optional<Paper> paper = paperNamed(text))
        return *paper;
    throw UsageError("valeur incorrecte pour --papier : « " + text + " » (attendu : a4, letter, a5 ou legal)");
}

// COLONNESxLIGNES, each from 1 to 10.
std::pair<int, int> gridIn(const std::string& text)
{
    // Splits at the first x only. "3x4" gives the ranges 0 to 1 and 2 to 3, hence 3 columns and 4
    // rows; in "3x4x5" the second range is "4x5", where reading stops at the x, and it is refused.
    const std::size_t cross = text.find_first_of("xX");
    const auto count = [&](std::size_t from, std::size_t to, int& value) {
        const char* begin = text.data() + from;
        const char* end = text.data() + to;
        const auto [stop, error] = std::from_chars(begin, end, value);
        // The range must not be empty and must be read to its end, which refuses "x4" and "3x".
        return to > from && error == std::errc() && stop == end && value >= 1 && value <= 10;
    };
    int columns = 0;
    int rows = 0;
    if (cross == std::string::npos || !count(0, cross, columns) || !count(cross + 1, text.size(), rows))
        throw UsageError("valeur incorrecte pour --grille : « " + text
                         + " » (attendu : COLONNESxLIGNES, de 1 à 10 chacune, par exemple 3x4)");
    return {columns, rows};
}

// Which options each command takes.
bool accepts(CliCommand command, const std::string& option)
{
    // Info and Help take no options, so an option given to info is reported as unknown.
    switch (command) {
    case CliCommand::Jpeg: return option == "-q" || option == "-o" || option == "-j" || option == "--force";
    case CliCommand::Pdf: return option == "-q" || option == "-n" || option == "-o" || option == "--papier";
    case CliCommand::Sheet:
        return option == "-q" || option == "-o" || option == "--papier" || option == "--grille" || option == "--titre";
    case CliCommand::Print:
        return option == "-n" || option == "--source" || option == "--pdf" || option == "--papier"
            || option == "--planche" || option == "--grille";
    case CliCommand::Info:
    case CliCommand::Help: break;
    }
    return false;
}

// An option that accepts allows but this list lacks is read as a bare flag, and the word after it
// then counts as a file.
bool takesValue(const std::string& option)
{
    return option == "-q" || option == "-n" || option == "-o" || option == "-j" || option == "--pdf"
        || option == "--papier" || option == "--grille" || option == "--titre";
}

} // namespace

// Throws at the first thing wrong, so a request that is returned has passed the checks below,
// except that the one for help holds just the defaults and no files.
CliRequest parseCommandLine(const std::vector<std::string>& arguments)
{
    CliRequest request;
    // Looked for before anything else, so help is given even beside an unknown command or a bad
    // value.
    for (const std::string& argument : arguments)
        if (argument == "--help" || argument == "-h")
            return request;
    if (arguments.empty())
        throw UsageError("commande manquante");

    const std::string& name = arguments.front();
    bool known = false;
    for (const CommandName& command : kCommands)
        if (name == command.name) {
            request.command = command.command;
            known = true;
        }
    if (!known)
        throw UsageError("commande inconnue : « " + name + " »");

    // The copies and the grid have defaults, so their values cannot tell whether the user gave
    // them: "-n 6" equals the default but still conflicts with --source.
    bool copiesGiven = false;
    bool gridGiven = false;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::string option = arguments[i];
        // A lone dash is too short for an option and counts as a file, as does every word after
        // "--". Files and options may be mixed; the files keep their order.
        if (optionsEnded || option.size() < 2 || option[0] != '-') {
            request.files.push_back(option);
            continue;
        }
        if (option == "--") {
            optionsEnded = true;
            continue;
        }
        // A short option may carry its value: -q80.
        std::string value;
        bool attached = false;
        // Only a single-dash option is cut: "-q80" becomes "-q" and "80", while "--papier=a4"
        // stays whole and is refused below as unknown.
        if (option[1] != '-' && option.size() > 2) {
            value = option.substr(2);
            option = option.substr(0, 2);
            attached = true;
        }
        if (!accepts(request.command, option))
            throw UsageError("option inconnue pour " + name + " : « " + arguments[i] + " »");
        if (takesValue(option) && !attached) {
            if (i + 1 >= arguments.size())
                throw UsageError("valeur manquante après " + option);
            // The next word is taken whatever it looks like, and i moves past it so that it is not
            // read again: "-q -5" gives the value "-5", which numberIn refuses as below 0.
            value = arguments[++i];
        } else if (!takesValue(option) && attached) {
            throw UsageError("option inconnue pour " + name + " : « " + arguments[i] + " »");
        }

        // accepts has already refused what the command does not take, so the name alone picks the
        // field, except for -o, which is a folder for jpeg and a file for pdf and planche. A
        // repeated option overwrites its earlier value.
        if (option == "-q")
            request.quality = numberIn(option, value, 0, 100);
        else if (option == "-n") {
            request.copies = numberIn(option, value, 0, 12);
            copiesGiven = true;
        } else if (option == "-j")
            request.jobs = numberIn(option, value, 1, 1024);
        else if (option == "-o" && request.command == CliCommand::Jpeg)
            request.outputFolder = value;
        else if (option == "-o" || option == "--pdf")
            request.output = value;
        else if (option == "--force")
            request.force = true;
        else if (option == "--source")
            request.source = true;
        else if (option == "--planche")
            request.sheet = true;
        else if (option == "--papier")
            request.paper = paperIn(value);
        else if (option == "--grille") {
            std::tie(request.columns, request.rows) = gridIn(value);
            gridGiven = true;
        } else if (option == "--titre")
            request.title = value;
        // An empty output would pass for one not given: jpeg, for example, would fall back to the
        // folder proposed from each file. An empty title is let through.
        if ((option == "-o" || option == "--pdf") && value.empty())
            throw UsageError("valeur manquante après " + option);
    }

    if (request.files.empty())
        throw UsageError("aucun fichier à traiter");
    // The sheet flag can be set only by print, the one command that accepts --planche; pdf, info
    // and print without it take exactly one file.
    const bool manyFiles = request.command == CliCommand::Jpeg || request.command == CliCommand::Sheet || request.sheet;
    if (!manyFiles && request.files.size() > 1)
        throw UsageError("un seul fichier pour " + name);
    if ((request.command == CliCommand::Pdf || request.command == CliCommand::Sheet) && request.output.empty())
        throw UsageError("le fichier PDF à écrire manque (-o SORTIE.pdf)");
    if (request.source && copiesGiven)
        throw UsageError("-n et --source ne vont pas ensemble");
    if (request.sheet && (copiesGiven || request.source))
        throw UsageError("--planche ne va ni avec -n ni avec --source");
    // Only planche and print accept --grille, and planche needs no flag to use it.
    if (gridGiven && request.command == CliCommand::Print && !request.sheet)
        throw UsageError("--grille ne va qu'avec --planche");
    return request;
}

// The defaults quoted here, 80, 6 and 3x4, are written out by hand and must follow those of
// CliRequest; only the number of cores, the default for -j, is put in at run time.
std::string helpText(int cores)
{
    return "Usage : corvelune-cli COMMANDE [OPTIONS] FICHIER...\n"
           "Convertit, exporte, imprime et décrit des images sans fenêtre, comme le font les\n"
           "fenêtres de Corvelune.\n"
           "\n"
           "Commandes :\n"
           "  jpeg [-q QUALITÉ] [-o DOSSIER] [-j TÂCHES] [--force] FICHIER...\n"
           "      Enregistre chaque image en JPEG, comme « Enregistrer » : même nom que le\n"
           "      fichier, extension « .jpg », à côté de lui ou dans DOSSIER.\n"
           "  pdf [-q QUALITÉ] [-n COPIES] FICHIER -o SORTIE.pdf\n"
           "      Exporte COPIES copies de l'image convertie sur une page PDF, comme la\n"
           "      fenêtre d'export (sur le papier de --papier, A4 sinon).\n"
           "  planche [-q QUALITÉ] [--papier PAPIER] [--grille CxL] [--titre TITRE]\n"
           "          FICHIER... -o SORTIE.pdf\n"
           "      Met les images dans l'ordre donné, une par case de la grille de la page\n"
           "      d'export, sur autant de pages qu'il en faut. Un fichier JPEG dont les\n"
           "      couleurs n'ont pas à être converties est repris tel quel, sans perte ;\n"
           "      les autres images sont enregistrées en JPEG à la QUALITÉ donnée. Une\n"
           "      image illisible est signalée et laissée de côté.\n"
           "  print [-n COPIES | --source] FICHIER [--pdf SORTIE.pdf]\n"
           "  print --planche [--grille CxL] FICHIER... [--pdf SORTIE.pdf]\n"
           "      Imprime COPIES copies de l'image convertie (3 colonnes, 4 lignes), l'image\n"
           "      seule avec --source, ou les planches des fichiers donnés avec --planche,\n"
           "      sur l'imprimante par défaut, sur son papier par défaut (ou celui de\n"
           "      --papier), ou dans le fichier PDF donné.\n"
           "  info FICHIER\n"
           "      Affiche ce que montre la fenêtre d'informations, une ligne\n"
           "      « libellé: valeur » par information.\n"
           "\n"
           "Options :\n"
           "  -q QUALITÉ     qualité JPEG, de 0 à 100 (80 par défaut)\n"
           "  -n COPIES      nombre de copies, de 0 à 12 (6 par défaut)\n"
           "  -o DOSSIER     (jpeg) dossier où écrire les fichiers JPEG\n"
           "  -o SORTIE.pdf  (pdf, planche) fichier PDF à écrire\n"
           "  -j TÂCHES      (jpeg) nombre d'images traitées en même temps (par défaut le\n"
           "                 nombre de processeurs, ici "
        + std::to_string(cores)
        + ")\n"
          "  --force        (jpeg) remplace un fichier JPEG qui existe déjà\n"
          "  --source       (print) imprime l'image seule, en grand\n"
          "  --planche      (print) imprime les planches des fichiers donnés\n"
          "  --papier PAPIER\n"
          "                 (pdf, planche, print) papier de la page : a4, letter, a5 ou\n"
          "                 legal ; sans --papier, A4 pour pdf et planche, et pour print le\n"
          "                 papier par défaut de l'imprimante\n"
          "  --grille CxL   (planche, print --planche) C colonnes et L lignes par page, de\n"
          "                 1 à 10 chacune (3x4 par défaut)\n"
          "  --titre TITRE  (planche) titre du document PDF\n"
          "  --pdf FICHIER  (print) imprime dans ce fichier PDF au lieu de l'imprimante\n"
          "  -h, --help     affiche cette aide\n"
          "\n"
          "Chaque fichier est écrit en entier ou pas du tout. Une image en erreur n'arrête\n"
          "pas les autres. Code de sortie : 0 quand tout a réussi, 1 quand un fichier au\n"
          "moins a échoué, 2 quand la ligne de commande est incorrecte.\n";
}
