FOLDER "Planets" "dict:1"
  ITEM "Mars" "dict:4;dict:5#moons"
  FOLDER "Moons"
    ITEM "Phobos \"A\"" "dict:7"
  END
END
ITEM "Zodiac" "dict:9"
