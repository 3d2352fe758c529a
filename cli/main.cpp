#include "version.h"

#include <CLI/CLI.hpp>
#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"korval: SIM-AM files from the accounting database"};
    app.set_version_flag("--version", KORVAL_VERSION);
    CLI11_PARSE(app, argc, argv);
    return 0;
}
