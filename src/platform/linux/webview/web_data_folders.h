// The folders where this copy of the program keeps its web data (cookies,
// local storage, the cache).
//
// Players run a second copy beside the first for a second account. Two
// copies over one data folder lose each other's local storage, so each
// running copy has folders of its own: the first copy the player's folders
// (<data>/tarnwick and <cache>/tarnwick), a copy started while those are in
// use the next free numbered folders under them (<data>/tarnwick/copies/2,
// then 3, ...). A copy holds its folders with an exclusive flock on the file
// "copy.lock" in its data folder for as long as it runs; the kernel drops
// the lock when the process ends in any way, a crash included, so the next
// copy to start takes those folders again. The numbered folders stay, so the
// second copy started is logged in as it was the last time.
//
// When no folder can be locked (a read-only home, say) the copy uses the
// player's folders without a lock, as a single copy always did.
#pragma once

#include <string>

namespace tarnwick::gtk {

class WebDataFolders {
 public:
  // Takes the first free folders under `dataBase`/tarnwick and
  // `cacheBase`/tarnwick.
  static WebDataFolders Claim(const std::string& dataBase, const std::string& cacheBase);
  ~WebDataFolders();
  WebDataFolders(WebDataFolders&& other) noexcept;
  WebDataFolders& operator=(WebDataFolders&&) = delete;
  WebDataFolders(const WebDataFolders&) = delete;
  WebDataFolders& operator=(const WebDataFolders&) = delete;

  const std::string& data() const { return data_; }
  const std::string& cache() const { return cache_; }

 private:
  WebDataFolders(std::string data, std::string cache, int lock);

  std::string data_;
  std::string cache_;
  int lock_;  // the descriptor that holds the flock; -1 for none
};

}  // namespace tarnwick::gtk
