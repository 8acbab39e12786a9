// The limit of the log readers' figures in `make bench`: the lines of a file
// counted with memchr over the mapped file, on one core, which is about the
// least a reader that looks at every line can do. Prints the count.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  struct stat status {};
  const int fd = argc == 2 ? ::open(argv[1], O_RDONLY) : -1;
  if (fd < 0 || ::fstat(fd, &status) != 0) {
    std::perror("line_count");
    return 2;
  }
  long lines = 0;
  if (status.st_size > 0) {
    void* const map =
        ::mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (map == MAP_FAILED) {
      std::perror("line_count");
      return 2;
    }
    const char* p = static_cast<const char*>(map);
    const char* const end = p + status.st_size;
    while ((p = static_cast<const char*>(
                std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr) {
      ++lines;
      ++p;
    }
  }
  std::printf("%ld\n", lines);
  return 0;
}
