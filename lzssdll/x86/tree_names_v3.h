/* Names of their own for the trees built for x86-64-v3 (encode_v3.c): a
 * source that includes this before the trees' headers declares and calls
 * those, so that both copies live side by side in one library. */
#define InitTree InitTree_v3
#define InsertNode InsertNode_v3
#define InsertNodeNoMatch InsertNodeNoMatch_v3
#define DeleteNode DeleteNode_v3
#define CompareTrees CompareTrees_v3
#define CopyTrees CopyTrees_v3
