// The large data set used by the benchmarks: rows added in proportion to a scale factor, in the
// shape of the demo municipality. Each family of tables adds its own part here.
#include "sample/work_folder.h"

namespace korval {

void fill_large_data(const db::Connection& db, int scale) {
    fill_large_budget(db, scale);
    fill_large_budget_changes(db, scale);
    fill_large_commitments(db, scale);
    fill_large_revenue_bank(db, scale);
    fill_large_debt(db, scale);
    fill_large_payments(db, scale);
    fill_large_licitations(db, scale);
    fill_large_contracts(db, scale);
    fill_large_agreements(db, scale);
    fill_large_planning(db, scale);
    fill_large_ldo_annexes(db, scale);
    fill_large_tax(db, scale);
    fill_large_fleet(db, scale);
    fill_large_assets(db, scale);
    fill_large_works_annual(db, scale);
}

} // namespace korval
