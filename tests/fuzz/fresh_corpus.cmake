# SPDX-License-Identifier: MIT
# cmake -DSEEDS=dir -DCORPUS=dir -DARTIFACTS=dir -P fresh_corpus.cmake
# Replaces the fuzz run's corpus by a copy of the seeds. Artifacts of earlier
# runs are kept: each is named after its input's hash.
file(REMOVE_RECURSE ${CORPUS})
file(COPY ${SEEDS}/ DESTINATION ${CORPUS})
file(MAKE_DIRECTORY ${ARTIFACTS})
