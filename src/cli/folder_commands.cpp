#include "cli/folder_commands.h"

#include <ostream>
#include <string>
#include <vector>

#include "cli/catalogue_tools.h"
#include "cli/cli.h"
#include "cli/meal_tools.h"
#include "store/errors.h"
#include "store/folder_lock.h"
#include "store/tables.h"

namespace tarvela::cli {

int run_check(Session& s) {
  std::vector<IgnoredText> ignored[2];
  const auto ingredients = s.read_raw(kIngredFile, &ignored[0]);
  const auto dishes = s.read_raw(kBludaFile, &ignored[1]);
  auto found = check_catalogues(ingredients, dishes);
  for (int i = 0; i < 2; ++i)
    for (const auto& t : ignored[i])
      found.push_back({i == 0 ? kIngredFile : kBludaFile, 0,
                       "text the reading ignores: " + std::to_string(t.length) +
                           " bytes at byte offset " + std::to_string(t.offset)});
  for (const auto& p : s.leftovers_removed())
    found.push_back({p.lexically_relative(prog_path).string(), 0,
                     "temporary file left by an interrupted save, removed"});
  if (s.request().json) {
    Json problems = Json::array();
    for (const auto& f : found)
      problems.push_back({{"file", f.file}, {"record", f.record}, {"problem", f.problem}});
    print_json(s.out, {{"ingredients", ingredients.size()},
                       {"dishes", dishes.size()},
                       {"problems", std::move(problems)}});
  } else {
    for (const auto& f : found) {
      s.out << f.file;
      if (f.record) s.out << ':' << f.record;
      s.out << ": " << f.problem << '\n';
    }
    s.out << ingredients.size() << " ingredients, " << dishes.size() << " dishes, " << found.size()
          << (found.size() == 1 ? " problem" : " problems") << '\n';
  }
  return found.empty() ? kOk : kBadData;
}

void export_args(Request& r) {
  if (r.args.size() != 1 || (r.args[0] != "ingredients" && r.args[0] != "dishes"))
    throw UsageError{"export-csv takes 'ingredients' or 'dishes'"};
}

int run_export(Session& s) {
  const Request& o = s.request();
  std::string csv;
  if (o.args[0] == "ingredients") {
    s.load_ingredients();
    csv = export_ingredients_csv(ingred_sprav);
  } else {
    s.load_dishes();
    size_t skipped = 0;
    csv = export_dishes_csv(bluda_sprav, &skipped);
    if (skipped)
      s.err << "tarvela-cli: skipped " << skipped << " dish records of fewer than 4 fields\n";
  }
  if (!o.output || o.output->empty() || *o.output == "-")
    s.out << csv;
  else
    s.write(*o.output, csv);
  return kOk;
}

void import_args(Request& r) {
  if (r.args.size() != 2 || r.args[0] != "ingredients")
    throw UsageError{"import-csv takes 'ingredients FILE'"};
}

int run_import(Session& s) {
  const Request& o = s.request();
  std::string csv;
  try {
    csv = read_file(o.args[1]);
  } catch (const EInOutError& e) {
    throw DataError{o.args[1] + ": " + u8(e.what())};
  }
  // Held from the read the import merges into to the save, so that a save of
  // the program or another import meanwhile is waited for, never overwritten.
  FolderLock lock = s.lock_folder();
  s.load_ingredients(true);
  ImportResult r = import_ingredients_csv(ingred_sprav, csv, o.replace);
  if (r.refused.empty() && !o.dry_run) {
    apply_import(r, ingred_sprav);
    try {
      SaveIngred();
    } catch (const EInOutError& e) {
      throw DataError{u8(e.what())};
    }
  }
  std::ostream& out = s.out;
  for (const auto& n : r.added) out << "added: " << n << '\n';
  for (const auto& n : r.changed) out << "changed: " << n << '\n';
  for (const auto& n : r.removed) out << "removed: " << n << '\n';
  for (const auto& n : r.refused) out << "refused: " << n << '\n';
  out << r.added.size() << " added, " << r.changed.size() << " changed, ";
  if (o.replace) out << r.removed.size() << " removed, ";
  out << r.refused.size() << " refused";
  if (!r.refused.empty()) {
    out << "; nothing was written\n";
    return kBadData;
  }
  out << (o.dry_run ? "; nothing was written (dry run)\n" : "\n");
  return kOk;
}

}  // namespace tarvela::cli
