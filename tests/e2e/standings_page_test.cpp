// The page of zentorio-standings opened in a real browser: headless chromium
// takes a picture of it, each plot must be drawn where it stands (found by
// its ground's tint), and the page must ask for nothing outside itself.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "process.h"
#include "temp_dir.h"

namespace zentorio {
namespace {

struct Picture {
  std::size_t width = 0;
  std::size_t height = 0;
  std::vector<unsigned char> rgba;
  const unsigned char* at(std::size_t x, std::size_t y) const { return &rgba[(y * width + x) * 4]; }
};

Picture read_png(const std::string& path) {
  Picture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    return picture;
  }
  image.format = PNG_FORMAT_RGBA;
  picture.width = image.width;
  picture.height = image.height;
  picture.rgba.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) == 0) {
    return Picture{};
  }
  return picture;
}

struct Look {
  ProcessResult run;
  Picture picture;
  std::set<std::string> requested;  // what the browser asked the network for
};

// Opens `page` in headless chromium with a profile of its own and no way out
// of the machine: every name resolves to nothing and the proxy is a closed
// port of the loopback, so what a page asks for is only written down.
Look open_in_browser(const TempDir& dir, const std::string& page, const std::string& tag) {
  const std::string profile = dir / ("profile-" + tag);
  make_directory(profile);
  ProcessOptions options;
  options.args = {"--headless",
                  "--disable-gpu",
                  "--disable-quic",
                  "--no-first-run",
                  "--disable-background-networking",
                  "--disable-component-update",
                  "--disable-sync",
                  "--user-data-dir=" + profile,
                  "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
                  "--proxy-server=127.0.0.1:9",
                  "--force-color-profile=srgb",
                  "--hide-scrollbars",
                  "--window-size=1000,2400",
                  "--log-net-log=" + (dir / ("net-" + tag + ".json")),
                  "--screenshot=" + (dir / ("shot-" + tag + ".png"))};
  if (::geteuid() == 0) {
    options.args.push_back("--no-sandbox");  // chromium refuses root otherwise
  }
  options.args.push_back("file://" + page);
  options.time_limit_seconds = 100;
  Look look;
  look.run = run_process("/usr/bin/chromium", options);
  look.picture = read_png(dir / ("shot-" + tag + ".png"));
  const std::string net = read_file(dir / ("net-" + tag + ".json"));
  for (std::size_t at = net.find("\"url\":\""); at != std::string::npos;
       at = net.find("\"url\":\"", at + 1)) {
    const std::size_t start = at + 7;
    std::string url = net.substr(start, net.find('"', start) - start);
    // The host only: the browser's own calls carry a query that changes.
    const std::size_t scheme = url.find("://");
    const std::size_t path = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    look.requested.insert(url.substr(0, path));
  }
  return look;
}

// Inside the box of the pixels of `ground`, how many are strongly coloured:
// the marks of a plot (its text is black or grey, its ground pale).
struct Plot {
  std::size_t ground = 0;  // pixels of the tint
  std::size_t marks = 0;
};

Plot find_plot(const Picture& picture, int red, int green, int blue) {
  std::size_t left = picture.width, right = 0, top = picture.height, bottom = 0;
  Plot plot;
  for (std::size_t y = 0; y < picture.height; ++y) {
    for (std::size_t x = 0; x < picture.width; ++x) {
      const unsigned char* p = picture.at(x, y);
      if (std::abs(p[0] - red) <= 2 && std::abs(p[1] - green) <= 2 && std::abs(p[2] - blue) <= 2) {
        ++plot.ground;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  for (std::size_t y = top; y <= bottom && plot.ground > 0; ++y) {
    for (std::size_t x = left; x <= right; ++x) {
      const unsigned char* p = picture.at(x, y);
      const int high = std::max({p[0], p[1], p[2]});
      const int low = std::min({p[0], p[1], p[2]});
      plot.marks += high - low >= 80 ? 1 : 0;
    }
  }
  return plot;
}

TEST(StandingsPage, DrawsItsPlotsInABrowserAndAsksForNothingOutside) {
  TempDir dir;
  write_file(dir / "quads.log", fixture_log("quads.log"));
  ProcessOptions options;
  options.args = {"--html", "standings.html", "quads.log"};
  options.cwd = dir.path();
  const ProcessResult made = run_process(binary_path("zentorio-standings"), options);
  ASSERT_EQ(made.exit_code, 0) << made.err;
  const std::string page = read_file(dir / "standings.html");
  EXPECT_NE(page.find("<meta charset=\"UTF-8\">"), std::string::npos);
  // Nothing in the page names a file or an address to load.
  for (const char* reference : {"src=", "href=", "url(", "@import", "<script", "<link"}) {
    EXPECT_EQ(page.find(reference), std::string::npos) << reference;
  }

  const Look look = open_in_browser(dir, dir / "standings.html", "page");
  ASSERT_FALSE(look.run.timed_out);
  ASSERT_GT(look.picture.width, 0u) << look.run.err;
  struct Expected {
    const char* plot;
    int red, green, blue;
  };
  for (const Expected& e :
       {Expected{"efficiency", 0xfb, 0xfb, 0xf0}, Expected{"head to head", 0xf0, 0xfb, 0xfb},
        Expected{"over the play", 0xfb, 0xf0, 0xfb}}) {
    const Plot plot = find_plot(look.picture, e.red, e.green, e.blue);
    EXPECT_GT(plot.ground, 5000u) << e.plot << ": its ground is not in the picture";
    EXPECT_GT(plot.marks, 100u) << e.plot << ": nothing drawn on its ground";
  }

  // What the browser asks for by itself, with an empty page, is not the page's.
  write_file(dir / "blank.html", "<!DOCTYPE html><html><body></body></html>");
  const Look blank = open_in_browser(dir, dir / "blank.html", "blank");
  for (const std::string& host : look.requested) {
    EXPECT_EQ(blank.requested.count(host), 1u) << "the page asked for " << host;
  }
  // The same look finds a page that does ask (on a closed port of the loopback).
  write_file(dir / "asks.html",
             "<!DOCTYPE html><html><body><img src=\"http://127.0.0.1:9/x.png\"></body></html>");
  const Look asks = open_in_browser(dir, dir / "asks.html", "asks");
  EXPECT_EQ(asks.requested.count("http://127.0.0.1:9"), 1u);
  // And a page whose plot is left blank fails the look at the picture.
  std::string blank_plot = page;
  const std::size_t plot = blank_plot.find("<svg id=\"plot-progress\"");
  const std::size_t end = blank_plot.find("</svg>", plot);
  const std::size_t ground_end = blank_plot.find("/>", blank_plot.find("<rect", plot)) + 2;
  blank_plot.erase(ground_end, end - ground_end);
  write_file(dir / "blank-plot.html", blank_plot);
  const Look unfinished = open_in_browser(dir, dir / "blank-plot.html", "unfinished");
  EXPECT_LE(find_plot(unfinished.picture, 0xfb, 0xf0, 0xfb).marks, 100u);
}

}  // namespace
}  // namespace zentorio
