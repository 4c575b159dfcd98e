// The headless game under node writes the host's own files: they are stored once written.
mergeInto(LibraryManager.library, {
  orbivane_flush_storage: function () { return 1; },
});
