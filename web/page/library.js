// JavaScript the page's C++ links against. SDL's audio asks for helpers of the compiler's library
// that nothing else pulls in; naming them here brings them along.
mergeInto(LibraryManager.library, {
  keelstone_page_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  keelstone_page_helpers: function () {},
});
