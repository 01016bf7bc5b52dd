# The history tree of the browser starts empty; visited pages are added as they are shown.
