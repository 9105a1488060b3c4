// The installed game: `cmake --install` into a scratch prefix, then played from there with its
// data read-only and a fresh home, as a player's machine would run it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "game/save.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so a missing file shows up in the caller's
// comparison.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every file under a folder with its size and time, to tell whether anything was written.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> listing(const fs::path& root) {
  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> out;
  // Folders count with size 0 but keep their time, and each path is a key. A file that was added,
  // removed, resized or rewritten therefore makes two listings differ.
  for (const auto& e : fs::recursive_directory_iterator(root))
    out[e.path().string()] = {e.is_regular_file() ? e.file_size() : 0, e.last_write_time()};
  return out;
}

// Unpacks through the gzip program into a temporary file named after the process id, so parallel
// runs do not collide. A failure returns an empty text, which fails the searches made in it.
std::string gunzip(const fs::path& p) {
  const fs::path out = fs::temp_directory_path() / ("luminacle3-gunzip-" + std::to_string(::getpid()));
  const std::string cmd = "gzip -dc '" + p.string() + "' > '" + out.string() + "'";
  if (std::system(cmd.c_str()) != 0) return {};
  std::string text = slurp(out);
  fs::remove(out);
  return text;
}

// One installation serves the whole suite: root is static, filled once before the first test and
// removed after the last. Each test gets a home of its own inside root, so saves do not leak from
// one test to the next. The tests share the usr folder and must leave it unchanged.
struct Installed : ::testing::Test {
  static inline fs::path root;
  fs::path home;

  static void SetUpTestSuite() {
    std::string tmpl = (fs::temp_directory_path() / "luminacle3-install-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer,
    // and the name is valid afterwards.
    ASSERT_TRUE(::mkdtemp(tmpl.data()));
    root = tmpl;
    // Every path is quoted for the shell, so a folder with spaces stays one argument. The output
    // goes to a log that is printed if the installation fails.
    const std::string cmd = std::string("'") + LUMINACLE3_CMAKE + "' --install '" + LUMINACLE3_BUILD_DIR +
                            "' --prefix '" + (root / "usr").string() + "' > '" +
                            (root / "install.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << slurp(root / "install.log");
  }
  static void TearDownTestSuite() {
    // With an error code these calls do not throw, so a cleanup problem cannot end the test run.
    std::error_code ec;
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
    // Each folder is made accessible before the iterator steps on and descends into it. Without
    // the owner's write and search rights, its contents could not be removed.
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it)
      if (it->is_directory()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root, ec);
  }
  void SetUp() override {
    // The home lies under root, so removing root at the end of the suite clears it too.
    std::string tmpl = (root / "home-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(tmpl.data()));
    home = tmpl;
  }

  fs::path share() const { return root / "usr/share"; }
  // This is the default data folder when XDG_DATA_HOME is unset, which run sees to.
  fs::path save() const { return home / ".local/share/luminacle3/my.dat"; }

  // Runs the installed program with a home of its own; returns the exit status.
  int run(const std::string& args, std::string* err = nullptr, const std::string& input = "") {
    const fs::path script = home / "input.txt";
    // The temporary stream closes at the end of this statement, so the input is on disk before the
    // program starts. The file is written even for an empty input, but then it is not passed on.
    std::ofstream(script) << input;
    // Starting in the home lets tests name files such as good.dat relatively. Removing the XDG
    // variables keeps the program out of the real user's folders, and the offscreen platform needs
    // no display. Output and errors are written beside the home and not in it, so they do not
    // appear among the files the game wrote.
    const std::string cmd = "cd '" + home.string() + "' && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME='" +
                            home.string() + "' QT_QPA_PLATFORM=offscreen '" +
                            (root / "usr/bin/luminacle3").string() + "' " + args +
                            (input.empty() ? "" : " --input input.txt") + " > '" +
                            (root / "out.txt").string() + "' 2> '" + (root / "err.txt").string() + "'";
    int status = std::system(cmd.c_str());
    if (err) *err = slurp(root / "err.txt");
    // std::system returns a wait status, not the exit code. A program ended by a signal gives -1,
    // which matches no expected code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

}  // namespace

TEST_F(Installed, LaysOutTheProgramItsReadOnlyDataAndTheDesktopFiles) {
  EXPECT_TRUE(fs::exists(root / "usr/bin/luminacle3"));
  EXPECT_TRUE(fs::exists(share() / "luminacle3/installed"));
  for (const char* f :
       {"name.dat", "e_job.dat", "magic.dat", "aiko.dat", "item.dat", "f.dat", "my.dat", "1.wav"})
    EXPECT_TRUE(fs::exists(share() / "luminacle3/dat" / f)) << f;
  EXPECT_TRUE(fs::exists(share() / "luminacle3/cg/map.bmp"));
  EXPECT_FALSE(fs::exists(share() / "luminacle3/dat/my.dat.bak"));
  // Read-only to players by ownership, with the usual modes: the folders 0755, the files 0644.
  const auto dir_mode = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec;
  const auto file_mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
  // Masking with perms::all leaves out flags that are not permissions, so the comparison is on the
  // mode bits alone.
  for (const auto& e : fs::recursive_directory_iterator(share() / "luminacle3"))
    EXPECT_EQ(e.status().permissions() & fs::perms::all, e.is_directory() ? dir_mode : file_mode) << e.path();
  // The shipped save is a new hero, whatever was played in the build folder.
  game::tmy shipped;
  // parse_save returns a value that tests false when the save was read, and fills the hero passed
  // to it.
  ASSERT_FALSE(game::parse_save(slurp(share() / "luminacle3/dat/my.dat"), shipped));
  EXPECT_EQ(shipped.lv, 1);

  const std::string desktop = slurp(share() / "applications/io.github.luminacle3.Luminacle3.desktop");
  // The newlines on both sides make the search match a whole line, so a longer value with the same
  // beginning would fail.
  EXPECT_NE(desktop.find("\nCategories=Game;RolePlaying;\n"), std::string::npos);
  EXPECT_NE(desktop.find("\nExec=" + (root / "usr/bin/luminacle3").string() + "\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nIcon=io.github.luminacle3.Luminacle3\n"), std::string::npos);
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const std::string s = std::to_string(size);
    // An image that cannot be loaded has size 0 by 0, so a missing icon fails the same check as
    // one of the wrong size.
    QImage icon(QString::fromStdString(
        (share() / ("icons/hicolor/" + s + "x" + s + "/apps/io.github.luminacle3.Luminacle3.png")).string()));
    EXPECT_EQ(icon.size(), QSize(size, size)) << size;
  }
  // The man page, compressed, names the folders of this install.
  const std::string man = gunzip(share() / "man/man6/luminacle3.6.gz");
  EXPECT_NE(man.find(".TH LUMINACLE3 6"), std::string::npos);
  EXPECT_NE(man.find("\n.I " + (share() / "luminacle3/").string() + "\n"), std::string::npos) << man;
  // The page must carry the chosen prefix and not the usual default one.
  EXPECT_EQ(man.find("/usr/local/share"), std::string::npos);
  EXPECT_NE(gunzip(share() / "doc/luminacle3/changelog.Debian.gz").find("luminacle3 ("), std::string::npos);
  EXPECT_NE(slurp(share() / "doc/luminacle3/copyright").find("License: GPL-3+"), std::string::npos);
  const fs::path metainfo = share() / "metainfo/io.github.luminacle3.Luminacle3.metainfo.xml";
  ASSERT_TRUE(fs::exists(metainfo));
  // The validators are optional: where the tool is not on the path, its check is left out and the
  // test can still pass.
  if (std::system("command -v desktop-file-validate > /dev/null") == 0) {
    const std::string cmd = "desktop-file-validate '" +
                            (share() / "applications/io.github.luminacle3.Luminacle3.desktop").string() +
                            "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "desktop-file-validate refused the desktop entry";
  }
  if (std::system("command -v appstreamcli > /dev/null") == 0) {
    const std::string cmd = "appstreamcli validate --no-net '" + metainfo.string() + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "appstreamcli validate refused " << metainfo;
  }
}

TEST_F(Installed, ANewHeroIsSavedInTheUsersDataFolderAndNothingElseIsWritten) {
  // Taken before the game runs, so the comparison after it covers sizes, times and names
  // throughout the installed tree.
  const auto before = listing(root / "usr");
  std::string err;
  ASSERT_EQ(run("--headless --seed 5", &err, "click Button1\nclose\n"), 0) << err;
  EXPECT_EQ(listing(root / "usr"), before);
  game::tmy hero;
  ASSERT_FALSE(game::parse_save(slurp(save()), hero));
  EXPECT_EQ(hero.lv, 1);
  std::vector<std::string> written;
  for (const auto& e : fs::recursive_directory_iterator(home))
    if (e.is_regular_file()) written.push_back(fs::relative(e.path(), home).string());
  // Directory iteration has no fixed order, so the names are sorted before they are compared.
  std::sort(written.begin(), written.end());
  // input.txt comes from run itself; the lock and the save are what the game adds.
  EXPECT_EQ(written, (std::vector<std::string>{".local/share/luminacle3/.lock", ".local/share/luminacle3/my.dat", "input.txt"}));
  EXPECT_EQ(run("--check-data '" + (share() / "luminacle3").string() + "'", &err), 0) << err;
}

TEST_F(Installed, AnImportedSaveIsTakenOnlyWhenItReadsWhole) {
  std::string err;
  // Plays once so that there is a save to protect, then keeps its bytes for the comparisons below.
  ASSERT_EQ(run("--headless --seed 5", &err, "click Button1\nclose\n"), 0) << err;
  const std::string current = slurp(save());

  game::tmy veteran;
  veteran.hero_name = "ライズ";
  veteran.lv = 33;
  std::string good = game::serialize_save(veteran);
  std::string broken = good;
  // The search finds the level on a line of its own, and + 2 skips the leading line break.
  // Replacing "33" with "3?" keeps the length, so a single number is damaged and the rest still
  // reads.
  broken.replace(broken.find("\r\n33\r\n") + 2, 2, "3?");
  std::ofstream(home / "broken.dat", std::ios::binary) << broken;
  std::ofstream(home / "good.dat", std::ios::binary) << good;

  EXPECT_EQ(run("--import broken.dat", &err), 1);
  EXPECT_NE(err.find("broken.dat:"), std::string::npos) << err;
  // A refused import must leave both files byte for byte as they were, the current save and the
  // one offered.
  EXPECT_EQ(slurp(save()), current);
  EXPECT_EQ(slurp(home / "broken.dat"), broken);

  ASSERT_EQ(run("--import good.dat", &err), 0) << err;
  EXPECT_EQ(slurp(save()), good);
  // The save that was replaced is kept beside the new one.
  EXPECT_EQ(slurp(save().string() + ".bak"), current);
  // The imported file is copied and not moved, so it must still be in place.
  EXPECT_EQ(slurp(home / "good.dat"), good);
  // And the game starts from it.
  ASSERT_EQ(run("--headless --seed 5 --transcript t.json", &err, "click Button39\nsnapshot\nclose\n"), 0)
      << err;
  EXPECT_NE(slurp(home / "t.json").find("\"lv\":33"), std::string::npos);
}
