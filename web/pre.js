// Start-up of the game module in the page: progress lives in IndexedDB, mounted at /saves and
// read back before the game starts; every save is copied out again, and so is what is pending
// when the tab is hidden or closed (a hidden tab runs no frames). The game chooses the pixel
// density the canvas is drawn at.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/saves');
  FS.mount(IDBFS, {}, '/saves');
  addRunDependency('restaurant-saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('restaurant: saved progress could not be read', err);
    removeRunDependency('restaurant-saves');
  });
});

(function () {
  var syncing = false;
  var again = false;
  // One copy to IndexedDB at a time; a save made meanwhile is copied right after it.
  Module['restaurantSyncSaves'] = function () {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('restaurant: progress could not be saved', err);
      if (again) {
        again = false;
        Module['restaurantSyncSaves']();
      }
    });
  };
  function flush() {
    if (Module['calledRun'] && Module['_restaurant_flush_saves']) Module['_restaurant_flush_saves']();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') flush();
  });
  window.addEventListener('pagehide', flush);
})();

// The device's own pixels per CSS pixel, kept before the page replaces them.
Module['restaurantDeviceRatio'] = window.devicePixelRatio || 1;
// Draws the canvas at `ratio` pixels per CSS pixel: the window's density (a replaceable
// property) is set to it, since SDL sizes the canvas and the picture by that density, and a
// resize makes SDL take it up at once.
Module['restaurantSetPixelRatio'] = function (ratio) {
  window.devicePixelRatio = ratio;
  window.dispatchEvent(new Event('resize'));
};
