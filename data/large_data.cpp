// The large data set used by the benchmarks: rows added in proportion to a scale factor, in the
// shape of the demo municipality. Each family of tables adds its own part here.
#include "data/work_folder.h"

namespace korval {

void fill_large_data(const db::Connection& db, int scale) {
    fill_large_budget(db, scale);
    fill_large_budget_changes(db, scale);
    fill_large_commitments(db, scale);
}

} // namespace korval
