/*
 * marbec-scene-bench: every bench scene on Marbec and on OSMesa in one run.
 *
 *   marbec-scene-bench [--sizes WxH,WxH...] [--rounds N] [--seconds S] [--frames F] [--one-core] [SCENE...]
 *
 * Four renderers: Marbec; llvmpipe on one core (LP_NUM_THREADS=0: all work
 * on the calling thread; 1 would add a thread); llvmpipe with its default
 * threads; softpipe.  Each (scene, size) is measured in N rounds, and each
 * round runs the four one after another, so that a slow spell of a shared
 * machine falls on all of them.  A measurement is one process of the
 * scene runner (run.c), which times at least F frames and S seconds after
 * two warm-up frames.  The table gives the median milliseconds per frame
 * over every frame of every round, and for each other renderer its ratio to
 * Marbec, which is how many times Marbec's frame rate is above its own.
 * The target is a ratio of at least 2 against llvmpipe on one core (2.5 for
 * the lit mesh) and 5 against softpipe.  --one-core runs only Marbec and
 * llvmpipe on one core, which is what the vertex-bound scenes are judged by.  For the fill scene, which is bound by pixel work, the
 * command also times a plain loop that writes one colour word and one depth
 * word per pixel, and prints how much of that bound the scene reaches.
 */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#define CONFIGS 4
#define MAX_SIZES 8
#define MAX_SCENES 32

typedef struct {
  const char *label;
  const char *runner;
  const char *driver;  /* GALLIUM_DRIVER, or NULL for Marbec */
  const char *threads; /* LP_NUM_THREADS, or NULL to leave it unset */
} Config;

static const Config configs[CONFIGS] = {
    {"Marbec", SCENES_MARBEC, NULL, NULL},
    {"llvmpipe 1 core", SCENES_OSMESA, "llvmpipe", "0"},
    {"llvmpipe threads", SCENES_OSMESA, "llvmpipe", NULL},
    {"softpipe", SCENES_OSMESA, "softpipe", NULL},
};

typedef struct {
  double *ms;
  size_t count, capacity;
} Samples;

static char renderer_name[CONFIGS][128];

static void add_sample(Samples *s, double v) {
  if (s->count == s->capacity) {
    s->capacity = s->capacity ? 2 * s->capacity : 64;
    double *grown = realloc(s->ms, s->capacity * sizeof *grown);
    if (!grown) {
      fputs("marbec-scene-bench: out of memory\n", stderr);
      exit(1);
    }
    s->ms = grown;
  }
  s->ms[s->count++] = v;
}

static int by_value(const void *a, const void *b) {
  const double x = *(const double *)a, y = *(const double *)b;
  return (x > y) - (x < y);
}

static double median(Samples *s) {
  if (s->count == 0) return 0.0;
  qsort(s->ms, s->count, sizeof *s->ms, by_value);
  return s->count % 2 ? s->ms[s->count / 2] : 0.5 * (s->ms[s->count / 2 - 1] + s->ms[s->count / 2]);
}

/* Runs one measurement in a child process and adds its frame times. */
static int measure(int config, const char *scene, int width, int height, int frames, double seconds, Samples *out) {
  const Config *c = &configs[config];
  char w[16], h[16], f[16], s[32];
  snprintf(w, sizeof w, "%d", width);
  snprintf(h, sizeof h, "%d", height);
  snprintf(f, sizeof f, "%d", frames);
  snprintf(s, sizeof s, "%g", seconds);
  int pipe_fd[2];
  if (pipe(pipe_fd) != 0) return -1;
  fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    dup2(pipe_fd[1], STDOUT_FILENO);
    close(pipe_fd[0]);
    close(pipe_fd[1]);
    if (c->driver) setenv("GALLIUM_DRIVER", c->driver, 1);
    if (c->threads)
      setenv("LP_NUM_THREADS", c->threads, 1);
    else
      unsetenv("LP_NUM_THREADS");
    execl(c->runner, c->runner, "time", scene, w, h, f, s, (char *)NULL);
    _exit(127);
  }
  close(pipe_fd[1]);
  FILE *in = fdopen(pipe_fd[0], "r");
  char *line = NULL;
  size_t size = 0;
  int got = 0;
  while (in && getline(&line, &size, in) > 0) {
    if (strncmp(line, "renderer\t", 9) == 0) {
      line[strcspn(line, "\n")] = 0;
      snprintf(renderer_name[config], sizeof renderer_name[config], "%s", line + 9);
    } else if (strncmp(line, "ms", 2) == 0) {
      char *p = line + 2, *end;
      for (double v = strtod(p, &end); end != p; v = strtod(p, &end)) {
        add_sample(out, v);
        got++;
        p = end;
      }
    }
  }
  free(line);
  if (in) fclose(in);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got > 0 ? 0 : -1;
}

static double now_seconds(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}

/* Pixels per second of the plain loop over a frame of the given size: ten
   passes of one colour word and one depth word per pixel, the median of 31
   runs.  The values change with each pass so that no pass can be dropped,
   and the compiler is kept from turning the loop into vector stores: the
   bound is that of a plain loop, one word after the other. */
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-tree-vectorize")))
#endif
static double
plain_loop_rate(int width, int height) {
  const size_t n = (size_t)width * (size_t)height;
  unsigned *colour = malloc(n * sizeof *colour);
  unsigned short *depth = malloc(n * sizeof *depth);
  Samples runs = {0};
  if (!colour || !depth) return 0.0;
  for (int run = 0; run < 31; run++) {
    const double t0 = now_seconds();
    for (unsigned pass = 0; pass < 10; pass++) {
      const unsigned c = 0x00102030u + pass + (unsigned)run;
      const unsigned short d = (unsigned short)(1000 + pass);
#if defined(__clang__)
#pragma clang loop vectorize(disable)
#endif
      for (size_t k = 0; k < n; k++) {
        colour[k] = c;
        depth[k] = d;
      }
    }
    add_sample(&runs, now_seconds() - t0);
    if (colour[n / 2] == 0) puts(""); /* keeps the stores */
  }
  const double seconds = median(&runs);
  free(runs.ms);
  free(colour);
  free(depth);
  return 10.0 * (double)n / seconds;
}

static void print_machine(void) {
  char date[32];
  const time_t t = time(NULL);
  strftime(date, sizeof date, "%Y-%m-%d", localtime(&t));
  char model[256] = "unknown processor";
  FILE *f = fopen("/proc/cpuinfo", "r");
  char line[512];
  while (f && fgets(line, sizeof line, f)) {
    if (strncmp(line, "model name", 10) == 0) {
      const char *colon = strchr(line, ':');
      if (colon) snprintf(model, sizeof model, "%s", colon + 2);
      model[strcspn(model, "\n")] = 0;
      break;
    }
  }
  if (f) fclose(f);
  printf("- Date: %s\n- Machine: %s, %ld logical processors\n", date, model, sysconf(_SC_NPROCESSORS_ONLN));
}

static int usage(void) {
  fputs("usage: marbec-scene-bench [--sizes WxH,WxH...] [--rounds N] [--seconds S] [--frames F] [--one-core] "
        "[SCENE...]\n",
        stderr);
  return 2;
}

int main(int argc, char **argv) {
  int widths[MAX_SIZES] = {640, 1280}, heights[MAX_SIZES] = {480, 720}, sizes = 2;
  int rounds = 3, frames = 5, config_count = CONFIGS;
  double seconds = 0.25;
  const char *scenes[MAX_SCENES];
  int scene_count = 0;
  for (int k = 1; k < argc; k++) {
    const int has_value = k + 1 < argc;
    if (strcmp(argv[k], "--sizes") == 0 && has_value) {
      sizes = 0;
      for (char *p = strtok(argv[++k], ","); p && sizes < MAX_SIZES; p = strtok(NULL, ","))
        if (sscanf(p, "%dx%d", &widths[sizes], &heights[sizes]) == 2) sizes++;
    } else if (strcmp(argv[k], "--rounds") == 0 && has_value) {
      rounds = atoi(argv[++k]);
    } else if (strcmp(argv[k], "--seconds") == 0 && has_value) {
      seconds = atof(argv[++k]);
    } else if (strcmp(argv[k], "--frames") == 0 && has_value) {
      frames = atoi(argv[++k]);
    } else if (strcmp(argv[k], "--one-core") == 0) {
      config_count = 2;
    } else if (argv[k][0] != '-' && scene_count < MAX_SCENES) {
      scenes[scene_count++] = argv[k];
    } else {
      return usage();
    }
  }
  if (sizes == 0 || rounds < 1) return usage();
  if (scene_count == 0) {
    static const char *all[] = {"gears", "textured", "fill", "mesh", "blend", "lines", "arrays", "triangles"};
    scene_count = (int)(sizeof all / sizeof all[0]);
    memcpy(scenes, all, sizeof all);
  }

  print_machine();
  printf("- Rounds: %d, each measurement at least %d frames and %g s after 2 warm-up frames\n\n", rounds, frames,
         seconds);
  printf("Median milliseconds per frame; x = the renderer's time over Marbec's.\n\n");
  printf("| Scene | Size | Marbec | llvmpipe 1 core | x | llvmpipe threads | x | softpipe | x | Target |\n");
  printf("|---|---|---:|---:|---:|---:|---:|---:|---:|---|\n");
  int failures = 0;
  double fill_ms[MAX_SIZES] = {0};
  for (int z = 0; z < sizes; z++) {
    for (int n = 0; n < scene_count; n++) {
      Samples samples[CONFIGS] = {{0}};
      for (int r = 0; r < rounds; r++) {
        for (int c = 0; c < config_count; c++) {
          if (measure(c, scenes[n], widths[z], heights[z], frames, seconds, &samples[c]) != 0) {
            fprintf(stderr, "marbec-scene-bench: %s on %s failed\n", scenes[n], configs[c].label);
            failures++;
          }
        }
      }
      double ms[CONFIGS];
      for (int c = 0; c < CONFIGS; c++) {
        ms[c] = median(&samples[c]);
        free(samples[c].ms);
      }
      if (strcmp(scenes[n], "fill") == 0) fill_ms[z] = ms[0];
      const double base = ms[0] > 0 ? ms[0] : 1e-9;
      const double target = strcmp(scenes[n], "mesh") == 0 ? 2.5 : 2.0;
      const int met = ms[1] / base >= target && (config_count < CONFIGS || ms[3] / base >= 5.0);
      printf("| %s | %dx%d | %.3f | %.3f | %.2f | %.3f | %.2f | %.2f | %.1f | %s |\n", scenes[n], widths[z], heights[z],
             ms[0], ms[1], ms[1] / base, ms[2], ms[2] / base, ms[3], ms[3] / base, met ? "met" : "not met");
      fflush(stdout);
    }
  }
  for (int z = 0; z < sizes; z++) {
    if (fill_ms[z] <= 0) continue;
    const double bound = plain_loop_rate(widths[z], heights[z]);
    const double reached = 10.0 * widths[z] * heights[z] / (1e-3 * fill_ms[z]);
    printf(
        "\nFill at %dx%d: the plain loop writes %.2f Gpixel/s; Marbec's fill scene (ten layers) %.2f Gpixel/s, "
        "%.0f %% of it.\n",
        widths[z], heights[z], 1e-9 * bound, 1e-9 * reached, 100.0 * reached / bound);
  }
  printf("\nRenderers:");
  for (int c = 0; c < config_count; c++) printf(" %s = \"%s\";", configs[c].label, renderer_name[c]);
  printf("\n");
  return failures ? 1 : 0;
}
