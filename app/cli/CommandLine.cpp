#include "app/cli/CommandLine.h"

#include <charconv>

namespace {

struct CommandName {
    const char* name;
    CliCommand command;
};

constexpr CommandName kCommands[] = {
    {"jpeg", CliCommand::Jpeg},
    {"pdf", CliCommand::Pdf},
    {"print", CliCommand::Print},
    {"info", CliCommand::Info},
};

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

// Which options each command takes.
bool accepts(CliCommand command, const std::string& option)
{
    switch (command) {
    case CliCommand::Jpeg: return option == "-q" || option == "-o" || option == "-j" || option == "--force";
    case CliCommand::Pdf: return option == "-q" || option == "-n" || option == "-o";
    case CliCommand::Print: return option == "-n" || option == "--source" || option == "--pdf";
    case CliCommand::Info:
    case CliCommand::Help: break;
    }
    return false;
}

bool takesValue(const std::string& option)
{
    return option == "-q" || option == "-n" || option == "-o" || option == "-j" || option == "--pdf";
}

} // namespace

CliRequest parseCommandLine(const std::vector<std::string>& arguments)
{
    CliRequest request;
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

    bool copiesGiven = false;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::string option = arguments[i];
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
            value = arguments[++i];
        } else if (!takesValue(option) && attached) {
            throw UsageError("option inconnue pour " + name + " : « " + arguments[i] + " »");
        }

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
        if ((option == "-o" || option == "--pdf") && value.empty())
            throw UsageError("valeur manquante après " + option);
    }

    if (request.files.empty())
        throw UsageError("aucun fichier à traiter");
    if (request.command != CliCommand::Jpeg && request.files.size() > 1)
        throw UsageError("un seul fichier pour " + name);
    if (request.command == CliCommand::Pdf && request.output.empty())
        throw UsageError("le fichier PDF à écrire manque (-o SORTIE.pdf)");
    if (request.source && copiesGiven)
        throw UsageError("-n et --source ne vont pas ensemble");
    return request;
}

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
           "      fenêtre d'export.\n"
           "  print [-n COPIES | --source] FICHIER [--pdf SORTIE.pdf]\n"
           "      Imprime COPIES copies de l'image convertie sur une page A4 (3 colonnes,\n"
           "      4 lignes), ou l'image seule avec --source, sur l'imprimante par défaut\n"
           "      ou dans le fichier PDF donné.\n"
           "  info FICHIER\n"
           "      Affiche ce que montre la fenêtre d'informations, une ligne\n"
           "      « libellé: valeur » par information.\n"
           "\n"
           "Options :\n"
           "  -q QUALITÉ     qualité JPEG, de 0 à 100 (80 par défaut)\n"
           "  -n COPIES      nombre de copies, de 0 à 12 (6 par défaut)\n"
           "  -o DOSSIER     (jpeg) dossier où écrire les fichiers JPEG\n"
           "  -o SORTIE.pdf  (pdf) fichier PDF à écrire\n"
           "  -j TÂCHES      (jpeg) nombre d'images traitées en même temps (par défaut le\n"
           "                 nombre de processeurs, ici "
        + std::to_string(cores)
        + ")\n"
          "  --force        (jpeg) remplace un fichier JPEG qui existe déjà\n"
          "  --source       (print) imprime l'image seule, en grand\n"
          "  --pdf FICHIER  (print) imprime dans ce fichier PDF au lieu de l'imprimante\n"
          "  -h, --help     affiche cette aide\n"
          "\n"
          "Chaque fichier est écrit en entier ou pas du tout. Une image en erreur n'arrête\n"
          "pas les autres. Code de sortie : 0 quand tout a réussi, 1 quand un fichier au\n"
          "moins a échoué, 2 quand la ligne de commande est incorrecte.\n";
}
