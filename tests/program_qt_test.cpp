// The built program as a player starts it: it opens on the start panel, and a signal closes it
// the way the close box does, saving the hero.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "game/save.h"
#include "support/program_dir.h"

namespace {

pid_t start_program(const ProgramDir& dir) {
  dir.add_program();
  pid_t pid = fork();
  if (pid == 0) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("LUMINACLE3_SEED", "42", 1);
    const std::string exe = dir.path() + "/luminacle3";
    execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Waits for the process to end by itself, up to `seconds`; -1 when it did not.
int wait_exit(pid_t pid, int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    usleep(50000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

}  // namespace

TEST(Program, ASignalClosesTheGameAndSavesIt) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(sig);
    ProgramDir dir;
    game::tmy hero;
    hero.hero_name = "ライズ";
    hero.money = 7;
    hero.msg_wait = 700;
    dir.write("dat/my.dat", game::serialize_save(hero));
    pid_t pid = start_program(dir);
    sleep(3);  // on the start panel, idle
    kill(pid, sig);
    EXPECT_EQ(wait_exit(pid, 20), 0);
    game::tmy back;
    ASSERT_FALSE(game::parse_save(dir.read("dat/my.dat"), back).has_value());
    EXPECT_EQ(back.money, 107);
    EXPECT_EQ(back.hero_name, hero.hero_name);
  }
}
