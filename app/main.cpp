// Headless runner: brings the client up on the headless engine, steps frames
// and reports. It grows as the client does.
#include <cstdio>

int main(int /*argc*/, char** /*argv*/) {
  std::printf("kickvale-client: no engine yet\n");
  return 0;
}
