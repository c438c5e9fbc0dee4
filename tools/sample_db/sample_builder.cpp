/*
 * Builds the sample database in a fixed order. It reads the content key from the installation
 * settings and loads the manifest's acts. It checks that the compiled preparation lists match the
 * lists made from those acts, then writes every table plain into misc.dat.part and enciphers it in
 * place with the core drivers. It may add copies of the first act, then copies the images. Only
 * the final rename replaces misc.dat, so a build that throws part way leaves the old misc.dat as
 * it was.
 */
#include "sample_builder.h"

#include <algorithm>
#include <filesystem>

#include "core/bulk_drivers.h"
#include "core/law_keys.h"
#include "driver_lists.h"
#include "easyencrypt/encrypt.h"
#include "law_tables.h"
#include "many_acts.h"
#include "quiet_stdout.h"
#include "section_files.h"

namespace fs = std::filesystem;

namespace sample_db {

namespace {
// The content key is the default law name that the core reads from the installation settings file.
std::string contentKeyFrom(const std::string& settingsPath) {
    return core::getDefaultLawName(core::loadInstallationSettings(settingsPath));
}

bool isPreparedCatalogueAct(const std::string& table) {
    return std::find(kPreparedCatalogueActs.begin(), kPreparedCatalogueActs.end(), table) !=
           kPreparedCatalogueActs.end();
}

// The six prepared acts' catalogue rows stay plain for the preparation tools;
// the others are written as they are stored.
CatalogueRow catalogueRow(std::int64_t srNo, const ActSource& act, const std::string& contentKey) {
    // These rows keep country, name and key as written in the manifest; all other rows get the
    // country and name enciphered with the content key and the key in its stored form.
    if (isPreparedCatalogueAct(act.table))
        return {srNo, act.country, act.name, act.table, act.key, act.active};
    return {srNo,
            easyencrypt::encrypt(act.country, contentKey),
            easyencrypt::encrypt(act.name, contentKey),
            act.table,
            storedKeyOf(act.key, contentKey),
            act.active};
}

void writePlain(const std::string& dbPath, const std::vector<SampleAct>& acts,
                const std::string& contentKey, const std::string& jsonDir) {
    // The identity codec keeps every text plain here, because encipher() works on the written
    // tables afterwards.
    const TextCodec asItIs = [](const std::string& text) { return text; };
    SqlWriter db(dbPath);
    createCommonTables(db);
    for (std::size_t i = 0; i < acts.size(); ++i) {
        const ActSource& act = acts[i].source;
        addCatalogueRow(db, catalogueRow(std::int64_t(i + 1), act, contentKey));
        // Acts not stored as files keep their section texts in their own tables, so nothing is
        // written to the JSON folder for them.
        if (act.storage != Storage::Files) {
            writeActTables(db, act.table, acts[i].content, asItIs);
            continue;
        }
        // The same name list goes to writeSectionFiles and writeActTables, so each section row
        // names the file holding its text, or ".htm" when its text stays in the table.
        const std::vector<std::string> files = sectionFileNames(act.table, acts[i].content);
        writeSectionFiles(jsonDir, acts[i].content, files);
        writeActTables(db, act.table, acts[i].content, asItIs, &files);
    }
    // Without this commit, the SqlWriter destructor rolls back and the file is left with no
    // tables.
    db.commit();
}

void encipher(const std::string& dbPath, const std::vector<SampleAct>& acts,
              const std::string& contentKey, const std::string& jsonDir) {
    // The drivers run on the plain file written by writePlain, so they must follow it. QuietStdout
    // keeps their console output out of the tool's output while they run.
    QuietStdout quiet;
    core::encryptAllTables(dbPath, contentKey);
    core::encryptDBInfoTable(dbPath, contentKey);
    core::encryptDBNameInApp(dbPath, contentKey);
    core::encryptDBNameInApp(dbPath, contentKey);
    // The drivers get the JSON folder with a trailing slash.
    core::encryptAllTablesForUSCodes(dbPath, jsonDir + "/", contentKey);
    for (const SampleAct& act : acts) {
        if (act.source.storage != Storage::Files) continue;
        // Only acts stored as files get these per-act drivers, each run with that act's own table
        // and key.
        core::encryptUICase(dbPath, act.source.table, act.source.key);
        core::encryptFancyAdapter(dbPath, act.source.table, act.source.key);
        core::encryptUIMap(dbPath, act.source.table, act.source.key);
    }
}

void copyImages(const std::string& from, const std::string& to) {
    // Copies only regular files directly inside the source folder, not subfolders, and overwrites
    // images of the same name.
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), fs::path(to) / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
}
}  // namespace

void buildSampleDatabase(const SampleOptions& options) {
    const std::string contentKey = contentKeyFrom(options.settingsPath);
    const std::vector<SampleAct> acts = loadSampleActs(options.folders);
    std::vector<ActSource> sources;
    for (const SampleAct& act : acts) sources.push_back(act.source);
    // A mismatch stops the build before anything in outDir is touched.
    if (!(listsFor(sources, contentKey) == compiledLists()))
        throw SourceError(
            "the preparation lists compiled in (src/core/preparation_lists.cpp) do not match " +
            manifestPath(options.folders) +
            "; make them anew with build_sample_db --print-lists and rebuild");

    const fs::path out(options.outDir);
    const std::string jsonDir = (out / "JSON").string();
    const std::string building = (out / "misc.dat.part").string();
    // Clearing JSON keeps section files of acts no longer in the manifest out of the output.
    // Removing the part file makes SqlWriter start on a new file, not on what a failed earlier
    // build left behind.
    fs::remove_all(jsonDir);
    fs::create_directories(jsonDir);
    fs::remove(building);

    writePlain(building, acts, contentKey, jsonDir);
    encipher(building, acts, contentKey, jsonDir);
    if (options.manyActs > 0) addCopiesOfFirstAct(building, contentKey, options.manyActs);
    copyImages(options.folders.sources + "/images", (out / "asset" / "images").string());
    fs::rename(building, out / "misc.dat");
}

// Builds the lists from the manifest alone, with no act texts read, so it works even when listsFor
// would fail the build above.
std::string preparationListsSource(const std::string& settingsPath, const SourceFolders& folders) {
    return listsSource(listsFor(readManifest(manifestPath(folders)), contentKeyFrom(settingsPath)));
}

}  // namespace sample_db
