# Writes the service worker (OUTPUT) from its template (TEMPLATE): the lists of the site's FILES
# and LATE_FILES (in SITE; the late ones are kept once first fetched) and a version made of all
# their contents, so that any change to any of them is a new worker with a cache of its own.
# Run by the build: cmake -DSITE=... -DFILES=a;b -DLATE_FILES=c;d -DTEMPLATE=... -DOUTPUT=...
# -P site_version.cmake
set(hashes "")
foreach(list FILES LATE_FILES)
  set(quoted "")
  foreach(file IN LISTS ${list})
    file(SHA256 ${SITE}/${file} hash)
    string(APPEND hashes "${file} ${hash}\n")
    list(APPEND quoted "'${file}'")
  endforeach()
  list(JOIN quoted ", " SITE_${list})
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 SITE_VERSION)
configure_file(${TEMPLATE} ${OUTPUT}.new @ONLY)
file(RENAME ${OUTPUT}.new ${OUTPUT})
