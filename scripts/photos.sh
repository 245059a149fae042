# Sourced by the scripts that use photographs: scikit-image's sample
# pictures, from its Debian package (installed, or unpacked into a folder).

# Prints the folder of the photographs, unpacking the package into $1 when
# it is not installed.
photos_folder() {  # work folder
  local photos=/usr/lib/python3/dist-packages/skimage/data
  if [ ! -f "$photos/astronaut.png" ]; then
    (cd "$1" && apt-get download python3-skimage > /dev/null && dpkg-deb -x python3-skimage_*.deb skimage)
    photos=$1/skimage$photos
  fi
  echo "$photos"
}
