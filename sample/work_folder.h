#pragma once
// A complete working folder of the kind a workstation has: orbe.ini, the fiscal year's database in
// ARQ<year>/, the court-tables folder TABDEF/ with the court's code tables, and the local registers.
// Built in embedded mode, for the demo and for tests.
#include "data/database.h"

#include <filesystem>
#include <string>

namespace korval {

struct WorkFolderOptions {
    bool demo_data = true; // fill the database with the demo municipality
    int scale = 0;         // > 0: also add the large data set, this many times its base size
    std::string year = "2012";
};

// Creates the folder (replacing an existing database) and returns the path of its orbe.ini.
std::filesystem::path create_work_folder(const std::filesystem::path& dir, const WorkFolderOptions& options);

// The demo chart of accounts beyond the budget natures (classes 1, 2, 5 and 6), the court's chart of
// those classes for `year` and the links already made (sample/demo_chart.cpp).
void fill_demo_chart(const db::Connection& db, const std::string& year);

// The large data set of the benchmarks: each family of tables adds rows in proportion to `scale`
// (sample/large_data.cpp).
void fill_large_data(const db::Connection& db, int scale);
void fill_large_budget(const db::Connection& db, int scale);
void fill_large_budget_changes(const db::Connection& db, int scale);
void fill_large_commitments(const db::Connection& db, int scale);
void fill_large_revenue_bank(const db::Connection& db, int scale);
void fill_large_debt(const db::Connection& db, int scale);
void fill_large_payments(const db::Connection& db, int scale);
void fill_large_licitations(const db::Connection& db, int scale);
void fill_large_contracts(const db::Connection& db, int scale);
void fill_large_agreements(const db::Connection& db, int scale);
void fill_large_planning(const db::Connection& db, int scale);
void fill_large_ldo_annexes(const db::Connection& db, int scale);
void fill_large_tax(const db::Connection& db, int scale);
void fill_large_fleet(const db::Connection& db, int scale);
void fill_large_assets(const db::Connection& db, int scale);
void fill_large_works_annual(const db::Connection& db, int scale);

} // namespace korval
