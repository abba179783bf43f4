# Writes the service worker (OUTPUT) from its template (TEMPLATE): the list of the site's FILES
# (in SITE) with the SHA-256 of each, by which it knows the browser's copy of a file for this
# build's; the LATE_FILES, kept once first fetched; and a version made of all their contents, so
# that any change to any of them is a new worker with a cache of its own. Run by the build:
# cmake -DSITE=... -DFILES=a;b -DLATE_FILES=c;d -DTEMPLATE=... -DOUTPUT=... -P site_version.cmake
set(hashes "")
set(quoted "")
foreach(file IN LISTS FILES)
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  list(APPEND quoted "['${file}', '${hash}']")
endforeach()
list(JOIN quoted ", " SITE_FILES)
set(quoted "")
foreach(file IN LISTS LATE_FILES)
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  list(APPEND quoted "'${file}'")
endforeach()
list(JOIN quoted ", " SITE_LATE_FILES)
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 SITE_VERSION)
configure_file(${TEMPLATE} ${OUTPUT}.new @ONLY)
file(RENAME ${OUTPUT}.new ${OUTPUT})
