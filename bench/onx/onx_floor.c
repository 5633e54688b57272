// The floor of an editor's opening: the exchanges the device protocol needs for it, over a bare
// blocking socket, with nothing else on the way. First open: the reads of the device's working
// memory and of its device memory (versions, name and settings, address, mixer on the 860R,
// program states, the names of the used programs, current program name, sleep settings), then a
// hello, 50 ms, a hello. Reopen: the two hellos and the pause alone. The connection is made before
// the clock starts, as the device list holds it open before the double-click.
//   onx_floor TYPE ADDRESS   prints "floor_first MS" and "floor_reopen MS"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

static int fd = -1;
static unsigned char rx[128];

static double now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static void ask(unsigned char code, unsigned char p1, unsigned char p2, unsigned char p3, unsigned char p8,
                int reply) {
  unsigned char f[13] = {0x8D, 0x1F, 0x00, code, p1, p2, p3, 0, 0, 0, 0, p8, 0xF7};
  if (write(fd, f, 13) != 13) {
    perror("write");
    exit(1);
  }
  int got = 0;
  while (got < reply) {
    const ssize_t n = read(fd, rx + got, (size_t)(reply - got));
    if (n <= 0) {
      perror("read");
      exit(1);
    }
    got += (int)n;
  }
}

static void read_mem(int address, int n) { ask(0x5F, (unsigned char)(address >> 8), address & 255, (unsigned char)n, 0, n + 5); }

static void hellos(void) {
  ask(0x00, 0, 0, 0, 1, 13);
  const struct timespec pause = {0, 50 * 1000 * 1000};
  nanosleep(&pause, NULL);
  ask(0x00, 0, 0, 0, 1, 13);
}

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int type = atoi(argv[1]);
  const int r860 = type == 3;
  struct sockaddr_in sa = {0};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(1001);
  inet_pton(AF_INET, argv[2], &sa.sin_addr);
  for (int tries = 0;; tries++) {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    if (connect(fd, (struct sockaddr*)&sa, sizeof sa) == 0) break;
    close(fd);
    if (tries == 100) {
      perror("connect");
      return 1;
    }
    usleep(20000);
  }
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  const int last_program[4] = {63, 55, 15, 55};

  const double t0 = now_ms();
  for (int a = 0; a < (r860 ? 512 : 352); a += 32) ask(0x5D, (unsigned char)(a >> 8), a & 255, 32, 0, 37);
  ask(0x22, 0, 0, 0, 0, 13);
  for (int a = 0; a < 48; a += 16) read_mem(a, 16);
  if (type == 0 || r860) read_mem(40, 8);
  if (r860) read_mem(608, 16);
  unsigned char state[64];
  for (int p0 = 0; p0 <= last_program[type]; p0 += 8) {
    ask(0x1F, (unsigned char)p0, 0, 0, 0, 13);
    memcpy(state + p0, rx + 4, 8);
  }
  int names = 0;
  for (int p = 0; p <= last_program[type]; p++)
    if (state[p] < 64) {
      read_mem(r860 ? 1232 + 512 * p : 832 + 352 * p, 16);
      names++;
    }
  read_mem(r860 ? 528 : 384, 16);
  read_mem(480, 16);
  hellos();
  const double t1 = now_ms();
  hellos();
  const double t2 = now_ms();
  printf("floor_first %.2f\nfloor_reopen %.2f\nfloor_names %d\n", t1 - t0, t2 - t1, names);
  close(fd);
  return 0;
}
